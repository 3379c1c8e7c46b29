/*
 * Builds the ad network from remote configuration values and starts its first interstitial load.
 * The chain runs from the configuration listener through the network's start callback and a short
 * delay to OnNetworkStarted. Each callback holds an engine reference and tests it, as the
 * component may be destroyed in between.
 */
#include "app/ads_network_start.h"

#include "ads/ids_and_constants.h"
#include "remote/remote_config_manager.h"
#include "world/on0_time_scale_handler.h"

namespace app {
namespace {

using Halvane::RemoteData::RemoteConfigManager;
using Name = Halvane::RemoteData::RemoteConfigParameterName;

// The controller's pause between the network's start and its first requests.
constexpr float kAfterStartSeconds = 0.1f;

}  // namespace

void AdsNetworkStart::StartIn(engine::Runtime& runtime) {
    engine::Object& object = runtime.CreateObject("AdsNetworkStart");
    runtime.KeepAcrossLoads(object);
    object.AddComponent<AdsNetworkStart>();
}

void AdsNetworkStart::OnFirstFrame() {
    if (ads_sdk::Installed() == nullptr) {
        engine::LogInfo("Ads network: no ads SDK is installed; no ads are loaded");
        return;
    }
    // As the controller does: the network is built once, on the first report with updated values.
    RemoteConfigManager::Instance()->AddListener(
        this, [self = ref<AdsNetworkStart>()](bool isUpdatedValues, std::int32_t) {
            // Reports without updated values are passed over and the listener stays, so a later
            // report can still build the network.
            if (self && isUpdatedValues) self->OnRemoteConfigLoad();
        });
}

void AdsNetworkStart::OnRemoteConfigLoad() {
    // Together with removing the listener, this keeps a second report from replacing a network
    // already in use.
    if (network_) return;
    RemoteConfigManager* remote = RemoteConfigManager::Instance();
    remote->RemoveListener(this);
    auto text = [remote](Name name) { return remote->GetStringValue(name); };
    const engine::Ref<AdsNetworkStart> self = ref<AdsNetworkStart>();
    network_ = std::make_unique<Halvane::Ads::AdNetworks::AdmobAdsNetwork>(
        text(Name::AdmobInterstitialId), text(Name::AdmobInterstitialSpecialId),
        text(Name::AdmobBannerId), text(Name::AdmobRewardId), text(Name::AdmobInterstitialIdHf),
        text(Name::AdmobBannerIdHf), text(Name::AdmobRewardIdHf), text(Name::AdmobInterstitialIdMf),
        text(Name::AdmobBannerIdMf), text(Name::AdmobRewardIdMf), text(Name::adMobRectBannerId),
        text(Name::adMobAppOpen), remote->GetBoolValue(Name::ShowAdmobHfFirst), std::nullopt, false,
        [self](bool) {
            // The callback's flag is ignored, so either value leads on to the first load.
            Halvane::Quality::On0TimeScaleHandler::Instance()->Run(kAfterStartSeconds, [self] {
                if (self) self->OnNetworkStarted();
            });
        });
}

void AdsNetworkStart::OnNetworkStarted() {
    // The loading flag lets a repeated start report pass without a second load.
    if (!network_ || loading_) return;
    loading_ = true;
    network_->InitializeInterstitial(false);
    Halvane::Ads::IdsAndConstants::adSpecialLocation = 1;
    network_->LoadInterstitial();
}

void AdsNetworkStart::OnDestroyed() {
    // Needed when the component goes before an updated report came, as the listener is then still
    // registered. Existing may give null, which is tolerated.
    if (RemoteConfigManager* remote = RemoteConfigManager::Existing()) remote->RemoveListener(this);
    network_.reset();
}

}  // namespace app
