/*
 * Shares one rectangle ad between screens through two per-run statics, the ad object and its
 * visible flag. OnEnabled either waits for remote values, from which OnRemoteConfigLoad builds the
 * ad, or schedules showAd for the ad that already exists. showAd and hideAd are static, so
 * ReactBannerHide can drive the same ad without a ReactBanner at hand. Disabling and destroying
 * both end in onClose, which removes the listeners that OnEnabled added.
 */
#include "ads/react_banner.h"

#include "ads/ads_controller.h"
#include "ads/ids_and_constants.h"
#include "remote/remote_config_manager.h"
#include "world/on0_time_scale_handler.h"

namespace Halvane::Ads {

using AdNetworks::AdmobBannerAd;
using AdNetworks::BannerAnchor;
using RemoteData::RemoteConfigManager;
using RemoteData::RemoteConfigParameterName;

engine::PerRun<bool> ReactBanner::isReactBannerVisible{false};
// No component owns the ad, so closing a screen only hides it and the next screen reuses the same
// object.
engine::PerRun<std::shared_ptr<AdmobBannerAd>> ReactBanner::banner{nullptr};

void ReactBanner::OnEnabled() {
    showAds = IdsAndConstants::AdsEnabled();
    doesNotOtherAd = true;
    isClosed = false;
    if (!banner.get()) {
        // This enable makes the ad object; it shows from the next enable on, once loaded.
        if (RemoteConfigManager* remote = RemoteConfigManager::Instance()) {
            remote->AddListener(this,
                                [self = ref<ReactBanner>()](bool updated, std::int32_t tries) {
                                    if (self) self->OnRemoteConfigLoad(updated, tries);
                                });
        }
    } else if (showAds && IdsAndConstants::IsPrivacyAccepted()) {
        if (Quality::On0TimeScaleHandler* runner = Quality::On0TimeScaleHandler::Instance()) {
            // The reference and the active state are checked when the delay ends, as the screen
            // may be destroyed or closed within that tenth of a second.
            runner->Run(0.1f, [self = ref<ReactBanner>()] {
                if (self && self->object().activeInHierarchy()) {
                    showAd(self->bannerPosition, true);
                }
            });
        }
    }
    AdsController::AddTempAdListener(this, [self = ref<ReactBanner>()](bool show) {
        if (self) self->tempShowHideAd(show);
    });
}

void ReactBanner::OnDisabled() {
    onClose();
}

void ReactBanner::OnDestroyed() {
    onClose();
}

void ReactBanner::OnRemoteConfigLoad(bool isUpdatedValues, std::int32_t /*tryCount*/) {
    // A call without updated values leaves the listener in place, so a later one can still create
    // the ad.
    if (!isUpdatedValues) return;
    if (RemoteConfigManager* remote = RemoteConfigManager::Instance()) remote->RemoveListener(this);
    if (!showAds) {
        object().SetActive(false);
        return;
    }
    if (banner.get()) return;  // another screen's component made it first
    const std::string id = RemoteConfigManager::Instance()->GetStringValue(
        RemoteConfigParameterName::adMobRectBannerId);
    auto made =
        std::make_shared<AdmobBannerAd>(ads_sdk::kMediumRectangle, id, "", "", false, false, true,
                                        0, bannerPosition, [](const ads_sdk::AdValue&) {});
    made->Initialize();
    made->InitializeBanner();
    banner = std::move(made);
}

void ReactBanner::showAd(BannerAnchor adPosition, bool updatePosition) {
    // Repeated here because ReactBannerHide calls this without OnEnabled's checks, and consent may
    // change during the delay.
    if (!IdsAndConstants::IsPrivacyAccepted() || !IdsAndConstants::AdsEnabled()) return;
    AdmobBannerAd* shared = Banner();
    // An ad that is not loaded is skipped, not awaited, and the visible flag keeps its value.
    if (!shared || !shared->IsBannerLoaded()) return;
    isReactBannerVisible = true;
    AdsController* controller = AdsController::Existing();
    if (controller && !controller->showExtraBanner) {
        // The rectangle is the only banner on screen.
        controller->showBannerRequestTime = -1;
        controller->HideAllBanners();
    }
    shared->ShowBanner(nullptr);
    if (updatePosition) shared->SetPosition(adPosition);
}

void ReactBanner::hideAd() {
    AdmobBannerAd* shared = Banner();
    if (!shared) return;
    shared->HideBanner();
    isReactBannerVisible = false;
}

void ReactBanner::tempShowHideAd(bool showAd) {
    doesNotOtherAd = showAd;
    // Shown again only by the next enable, not when the full-screen ad has gone.
    if (!showAd) hideAd();
}

void ReactBanner::onClose() {
    // Disabling followed by destruction comes here twice; the flag keeps the second pass from
    // sending the controller another banner request.
    if (isClosed) return;
    isClosed = true;
    // A screen closing at the end of the run makes no controller.
    if (AdsController* controller = AdsController::Existing()) {
        controller->ShowBanner(showBannerOnClose);
    }
    if (RemoteConfigManager* remote = RemoteConfigManager::Instance()) remote->RemoveListener(this);
    AdsController::RemoveTempAdListener(this);
    hideAd();
}

void ReactBannerHide::OnEnabled() {
    ReactBanner::hideAd();
}

void ReactBannerHide::OnDisabled() {
    // Center is not applied, since false leaves the position alone.
    if (showReactOnClose) ReactBanner::showAd(AdNetworks::BannerAnchor::Center, false);
}

}  // namespace Halvane::Ads
