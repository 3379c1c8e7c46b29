/*
 * Runs the ad networks according to remote settings, the saved ads switch, memory and the app's
 * pauses. SetUp starts with an empty primary network; the first updated remote config makes
 * OnRemoteConfigLoad build the real ones, and OnAdmobInitialized starts their loading after a
 * short delay. Frames serve the banner, and physics steps retry rewarded ads. The full-screen
 * methods and OnAppPause share a serial and flags that tell a pause under the controller's own ad
 * from the player leaving. Callbacks that may come late hold a Ref and do nothing once the
 * controller is gone.
 */
#include "ads/ads_controller.h"

#include <algorithm>
#include <string_view>

#include "ads/ids_and_constants.h"
#include "ads/interstitial_gap.h"
#include "ads/networks/admob_ads_network.h"
#include "ads/networks/admob_ads_network_empty.h"
#include "ads/remote_seconds.h"
#include "platform/engine.h"
#include "remote/remote_config_manager.h"
#include "world/on0_time_scale_handler.h"

namespace Halvane::Ads {
namespace {

using RemoteData::RemoteConfigManager;
using Name = RemoteData::RemoteConfigParameterName;
using Quality::MemoryAdvisor;

// A remote time as a float, or `previous` (logged) when it is not a number or far out of reach.
float RemoteSeconds(double value, float previous, std::string_view name) {
    const auto checked = CheckRemoteSeconds(value, name);
    if (!checked) {
        engine::LogError(std::string("aaa ") + checked.error());
        return previous;
    }
    return *checked;
}

}  // namespace

// A later controller removes its component; the first is kept across scene loads once set up.
engine::Service<AdsController> AdsController::sInstance{
    "AdsController",
    &AdsController::SetUp,
    {.duplicate = engine::OnDuplicate::RemoveComponent,
     .lifetime = engine::Lifetime::KeptOnceSetUp}};

Firebase::KeyedNotification<bool> AdsController::onTempShowHideOtherScreenAds{
    "AdsController: a screen ads listener"};

AdsController* AdsController::Instance() {
    return sInstance.GetOrCreate();
}

AdsController* AdsController::Existing() {
    return sInstance.Get();
}

void AdsController::OnCreated() {
    SetUp();
}

// Reached both from OnCreated and as the service's set-up function, so all that must happen once
// stands below the FirstSetUp test.
void AdsController::SetUp() {
    engine::Runtime& engineRuntime = runtime();
    // The game's frame rate, unless the host has chosen one (the command line's --fps).
    if (engineRuntime.time().targetFrameRate() == -1) {
        engineRuntime.time().SetTargetFrameRate(IdsAndConstants::TargetFrameRate);
    }
    if (sInstance.SetUp(*this, isSetUpDone) != engine::SetUpResult::FirstSetUp) return;
    // Must come before loadRemoteParam, which chooses the interstitial gap by the number of
    // impressions so far.
    GetSavedImpression();
    const float dpi = engineRuntime.application().dotsPerInch();
    // 320 dots per inch give a ratio of 2. A screen that reports 0 keeps the ratio already held,
    // as 0 would reduce every size scaled by it to nothing.
    if (dpi != 0) dpxRatio = dpi / 160.0f;
    AdsEnabled = IdsAndConstants::AdsEnabled();
    // Keeps a network already put in place; otherwise the empty one stands in until the remote
    // config arrives.
    if (!objAdmob) objAdmob = std::make_unique<AdNetworks::AdmobAdsNetworkEmpty>();
    AdNetworks::AdmobAdsNetwork::saveImpression = [self = ref<AdsController>()] {
        if (AdsController* controller = self.Get()) controller->SaveImpression();
    };
    // Takes the values held now; the listener added next brings the updated ones.
    loadRemoteParam();
    RemoteConfigManager::Instance()->AddListener(
        this, [self = ref<AdsController>()](bool isUpdatedValues, std::int32_t tryCount) {
            if (AdsController* controller = self.Get()) {
                controller->OnRemoteConfigLoad(isUpdatedValues, tryCount);
            }
        });
    if (AdsEnabled) {
        UpdateBannerSize();
    } else {
        SetBannerSize(0);
    }
}

// Unscaled, so ad timing goes on while the game's time scale is 0.
float AdsController::Now() const {
    return static_cast<float>(runtime().time().unscaledTime());
}

void AdsController::RecomputeMemoryState() {
    MemoryAdvisor* advisor = MemoryAdvisor::Instance();
    advisor->calculateForAndroid();
    memoryState = advisor->memoryState;
}

// The action is handed the controller when it runs, and is dropped if there is none by then, so
// callers need not capture `this`.
void AdsController::After(float delay, std::function<void(AdsController&)> action) {
    Quality::On0TimeScaleHandler::Instance()->Run(
        delay, [self = ref<AdsController>(), action = std::move(action)] {
            if (AdsController* controller = self.Get()) action(*controller);
        });
}

void AdsController::loadRemoteParam() {
    RecomputeMemoryState();
    RemoteConfigManager* remote = RemoteConfigManager::Instance();
    // The current value goes in as the fallback, so a bad remote number leaves the last good one
    // in force.
    RewardAdsTime =
        RemoteSeconds(remote->GetDoubleValue(Name::RewardAdsTime), RewardAdsTime, "RewardAdsTime");
    // Only -1 turns the extra banner off; 0 leaves it on.
    showExtraBanner = remote->GetLongValue(Name::ExtraBanners) != -1;
    adsFailCheckDelay = RemoteSeconds(remote->GetDoubleValue(Name::AdsFailCheckTime),
                                      adsFailCheckDelay, "AdsFailCheckTime");
    lastFailCheckTime = Now() + adsFailCheckDelay;
    const InterstitialGap gap =
        ChooseInterstitialGap(remote->GetStringValue(Name::InterstitialAdTimes),
                              remote->GetLongValue(Name::DecInterstImpAfter), totalImpressions);
    if (!gap.error.empty()) engine::LogError("aaa " + gap.error);
    // Without a chosen gap the previous one stays.
    if (gap.seconds) InterstitialAdsTime = static_cast<float>(*gap.seconds);
}

void AdsController::OnRemoteConfigLoad(bool isUpdatedValues, std::int32_t /*tryCount*/) {
    // A load that brought no updated values returns before the flag is set and leaves the listener
    // in place, so a later load can still do the work. That work is done once.
    if (isOnRemoteConfigLoaded || !isUpdatedValues || sInstance.IsRemoved(*this)) return;
    isOnRemoteConfigLoaded = true;
    if (RemoteConfigManager* remote = RemoteConfigManager::Existing()) remote->RemoveListener(this);
    loadRemoteParam();
    if (!AdsEnabled) return;
    InitializeAdmob();
    RemoteConfigManager* remote = RemoteConfigManager::Instance();
    objAppLovin = std::make_unique<AdNetworks::AppLovinAdsNetwork>(
        remote->GetStringValue(Name::LovinInterstId), remote->GetStringValue(Name::LovinRewardId),
        remote->GetStringValue(Name::LovinBannerId), "", nullptr);
    // Relies on the memory state that loadRemoteParam has just recomputed.
    if (memoryState == MemoryAdvisor::MemoryState::OK && !objAppLovin->IsInterstitialLoaded(true)) {
        objAppLovin->LoadInterstitial();
    }
    // Lies before any time Now() gives, so the next physics step runs FailCheck at once instead of
    // waiting out the delay.
    lastFailCheckTime = -110;
}

void AdsController::InitializeAdmob() {
    // Has to be read before the reset below, which destroys the network it asks.
    const bool wasInitialized = objAdmob && objAdmob->IsInitialized();
    RemoteConfigManager* remote = RemoteConfigManager::Instance();
    std::vector<std::int32_t> specialLocations =
        ParseSpecialLocations(remote->GetStringValue(Name::AdmobInterstitialSpecialLoc));
    auto text = [remote](Name name) { return remote->GetStringValue(name); };
    // The network this one replaces goes first, so that two never listen to the SDK at once.
    objAdmob.reset();
    auto admob = std::make_unique<AdNetworks::AdmobAdsNetwork>(
        text(Name::AdmobInterstitialId), text(Name::AdmobInterstitialSpecialId),
        text(Name::AdmobBannerId), text(Name::AdmobRewardId), text(Name::AdmobInterstitialIdHf),
        text(Name::AdmobBannerIdHf), text(Name::AdmobRewardIdHf), text(Name::AdmobInterstitialIdMf),
        text(Name::AdmobBannerIdMf), text(Name::AdmobRewardIdMf), text(Name::adMobRectBannerId),
        text(Name::adMobAppOpen), remote->GetBoolValue(Name::ShowAdmobHfFirst),
        std::move(specialLocations), wasInitialized, [self = ref<AdsController>()](bool) {
            if (AdsController* controller = self.Get()) {
                controller->After(InterstitialSmallDelay,
                                  [](AdsController& c) { c.OnAdmobInitialized(); });
            }
        });
    // The app-open ad the network shows as soon as it loads, at start-up, is bracketed too.
    admob->HoldAppOpenCallback(AppOpenResultStep());
    objAdmob = std::move(admob);
}

void AdsController::OnAdmobInitialized() {
    if (!objAdmob) return;
    objAdmob->InitializeAppOpen();
    objAdmob->InitializeInterstitial(false);
    objAdmob->InitializeReward(false);
    // Anything short of critical memory will do here, while the AppLovin loads need the OK state.
    if (memoryState != MemoryAdvisor::MemoryState::Critical &&
        !objAdmob->IsInterstitialLoaded(true)) {
        IdsAndConstants::adSpecialLocation = 1;
        objAdmob->LoadInterstitial();
    }
    objAdmob->InitializeBanner();
    showBannerRequestTime = -1;
}

// Takes ownership of both. A null primary becomes the empty network; a null secondary stays null,
// which FailCheck allows for.
void AdsController::UseNetworks(std::unique_ptr<AdNetworks::IAdsNetwork> primary,
                                std::unique_ptr<AdNetworks::AppLovinAdsNetwork> secondary) {
    objAdmob = std::move(primary);
    if (!objAdmob) objAdmob = std::make_unique<AdNetworks::AdmobAdsNetworkEmpty>();
    objAppLovin = std::move(secondary);
}

void AdsController::ShowConsentForm() {
    if (objAdmob) objAdmob->ShowConsentForm();
}

void AdsController::OnFrame() {
    ProcessBannerUpdate();
    RefreshBanner();
}

void AdsController::OnPhysicsStep() {
    if (lastFailCheckTime > Now()) return;
    // Counted from now and not from the time that was due: with a delay of 30, a check due at 100
    // but run at 145 sets 175, so a long stall gives one check and not a burst.
    lastFailCheckTime = Now() + adsFailCheckDelay;
    FailCheck();
}

// Retries rewarded ads that are not loaded. The primary network is asked unless memory is
// critical, the second only when memory is OK.
void AdsController::FailCheck() {
    if (!AdsEnabled) return;
    RecomputeMemoryState();
    if (memoryState == MemoryAdvisor::MemoryState::Critical) return;
    if (objAdmob && !objAdmob->IsRewardLoaded(true)) objAdmob->LoadReward();
    if (memoryState != MemoryAdvisor::MemoryState::OK) return;
    if (objAppLovin && !objAppLovin->IsRewardLoaded(true)) objAppLovin->LoadReward();
}

// Updates the preference without calling Save(), unlike the ads-free switches.
void AdsController::SaveImpression() {
    ++totalImpressions;
    runtime().preferences().SetInt(kTotalAdImpKey, totalImpressions);
}

void AdsController::GetSavedImpression() {
    totalImpressions = runtime().preferences().GetInt(kTotalAdImpKey, 0);
}

void AdsController::MakeAdsFree() {
    if (!AdsEnabled) return;
    AdsEnabled = false;
    IdsAndConstants::SetAdsEnabled(false);
    if (bannerToggled) showBannerRequestTime = -1;
    SetBannerSize(0);
    FlushPreferences();
}

// Writes and saves even when ads are already on; MakeAdsFree returns early when they are off.
void AdsController::MakeAdsNoFree() {
    AdsEnabled = true;
    IdsAndConstants::SetAdsEnabled(true);
    FlushPreferences();
    // A request time already set is kept; only -1 is replaced.
    if (bannerToggled && showBannerRequestTime == -1) showBannerRequestTime = Now();
}

// A failed save is only logged: the switch still holds for the rest of this run.
void AdsController::FlushPreferences() {
    if (const engine::Status saved = runtime().preferences().Save(); !saved) {
        engine::LogError("aaa the ads-free state was not saved: " + saved.error());
    }
}

// The new serial makes results of earlier ads stale. Clearing the pause flag matters too, since
// only a pause that comes from here on may count as this ad's.
void AdsController::FullScreenAdStarts(const char* path) {
    ++fullScreenSerial;
    fullScreenPath = path;
    fullScreenAdUp = true;
    pausedUnderFullScreenAd = false;
}

void AdsController::FullScreenAdEnds() {
    fullScreenAdUp = false;
    pausedUnderFullScreenAd = false;
}

void AdsController::FullScreenAdResult(std::uint32_t serial) {
    // If ad 6 has started when the result of ad 5 comes in, 5 no longer matches and ad 6 stays
    // marked as up.
    if (serial != fullScreenSerial) return;
    // Under a pause this ad brought, the resume ends it; a pause that came before it (another
    // ad already covering the screen) brings no resume for it, so its result ends it now.
    if (!appPaused || !pausedUnderFullScreenAd) FullScreenAdEnds();
}

void AdsController::OnAppPause(bool paused) {
    // Pauses can come one over another: the player leaves the app while an ad holds it in the
    // background. Coming back to the app then finds the ad still on top of it; only the return
    // from the outermost pause is the app's.
    if (paused) {
        // For pause, pause, resume, resume the depth goes 1, 2, 1, 0, and only the first and the
        // last call get past this block.
        if (++pauseDepth > 1) return;
    } else {
        // A resume with no pause before it leaves the depth at 0 rather than taking it below,
        // which would let a later nested pause pass as the outermost.
        if (pauseDepth > 0) --pauseDepth;
        if (pauseDepth > 0) return;
    }
    appPaused = paused;
    if (paused) {
        if (fullScreenAdUp) {
            pausedUnderFullScreenAd = true;
        } else if (isOnRemoteConfigLoaded && AdsEnabled) {
            // Remembers that the player left without an ad of ours on screen, for the resume to
            // act on.
            pausedWithoutOwnAd = true;
        }
        return;
    }
    if (pausedWithoutOwnAd) {
        pausedWithoutOwnAd = false;
        // Coming back at 200 s with a gap of 60 moves the time to 260, but a later one already
        // set, such as 300, stays.
        interstitialLastTime = std::max(interstitialLastTime, Now() + InterstitialAdsTime);
    }
    if (fullScreenAdUp && pausedUnderFullScreenAd) FullScreenAdEnds();
    if (clearDisplayingOnResume) {
        // Cleared before the call, so one request is served by one resume.
        clearDisplayingOnResume = false;
        waitAndAdDisplayFalseCheck();
    }
}

void AdsController::OnDestroyed() {
    // A removed duplicate must stop here, or it would clear the static saveImpression that the
    // surviving controller has set.
    if (sInstance.IsRemoved(*this)) return;
    if (RemoteConfigManager* remote = RemoteConfigManager::Existing()) remote->RemoveListener(this);
    AdNetworks::AdmobAdsNetwork::saveImpression = nullptr;
}

}  // namespace Halvane::Ads
