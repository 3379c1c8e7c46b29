// The interstitial paths of the controller: the time gate, the alternation of the two networks,
// the preloading of the next ad, the extra interstitial, the mini-game swap, and the bracket
// that keeps banners and other screen ads off the screen while any full-screen ad is up.

#include <exception>
#include <memory>

#include "ads/ads_controller.h"
#include "ads/full_screen_path.h"
#include "ads/ids_and_constants.h"
#include "remote/remote_config_manager.h"

namespace Halvane::Ads {
namespace {

using Name = RemoteData::RemoteConfigParameterName;
using State = Quality::MemoryAdvisor::MemoryState;

// A request's callback, called at most once whoever reports first.
class OnceCallback {
  public:
    // Copies share one stored callback through the shared pointer, so the copy held by a network's
    // result step and the one in ShowInterstitial count as one: whichever reports first uses it up
    // for both.
    explicit OnceCallback(AdsResultCallback callback)
        : callback_(std::make_shared<AdsResultCallback>(std::move(callback))) {}
    void operator()(AdsResult result) const {
        // Taken out and emptied before the call, so a callback that leads back here cannot run a
        // second time. The explicit null is needed because a moved-from std::function is left in
        // an unspecified state.
        AdsResultCallback callback = std::move(*callback_);
        *callback_ = nullptr;
        ReportAdsResult(callback, result);
    }

  private:
    std::shared_ptr<AdsResultCallback> callback_;
};

// The time after which banners come back, and after which listeners are told, once a
// full-screen ad has closed.
constexpr float kBannerRenewSeconds = 5.9f;
constexpr float kListenersShowSeconds = 6.3f;
constexpr float kDisplayingClearSeconds = 3.0f;

}  // namespace

// interstitialLastTime holds the moment the gate opens, as the show paths store the current time
// plus InterstitialAdsTime. An ad decided at 100 s with a gap of 2 s stores 102, and a gated
// request passes only after 102, not at it. The starting value of -110 leaves the gate open.
bool AdsController::IsInterstitialTimeOk(bool checkDelay) const {
    return !checkDelay || interstitialLastTime < Now();
}

void AdsController::ShowInterstitial(AdsResultCallback callback, bool checkDelay,
                                     AdNetworkType networkToShow, AdNetworkType periorityNetwork) {
    const OnceCallback once(std::move(callback));
    // These refusals report Failed at once and start no loading. The fullScreenAdUp test holds for
    // ungated requests too, so a second ad cannot be stacked on the first.
    if (!AdsEnabled || !IsInterstitialTimeOk(checkDelay) || sInstance.IsRemoved(*this) ||
        fullScreenAdUp) {
        once(AdsResult::Failed);
        return;
    }
    // The caller may set whose turn it is: bit 2 gives it to the primary, otherwise bit 16 gives
    // it to the secondary. The default value 1 has neither bit and leaves the alternation as it
    // stands.
    const auto priority = static_cast<std::int32_t>(periorityNetwork);
    if ((priority & static_cast<std::int32_t>(AdNetworkType::Admob)) != 0) {
        interstitialPeriority = 0;
    } else if ((priority & static_cast<std::int32_t>(AdNetworkType::AppLovin)) != 0) {
        interstitialPeriority = 1;
    }
    loadInterstitialOnClose = false;
    RecomputeMemoryState();
    const char* path =
        checkDelay ? FullScreenPath::kInterstitial : FullScreenPath::kUngatedInterstitial;
    // Memory narrows the choice: the secondary needs the state OK, the primary anything but
    // Critical, so in between only the primary can serve.
    const bool primaryReady = AllowsPrimary(networkToShow) && memoryState != State::Critical &&
                              objAdmob->IsInterstitialLoaded(true);
    const bool secondaryReady = AllowsSecondary(networkToShow) && memoryState == State::OK &&
                                objAppLovin && objAppLovin->IsInterstitialLoaded(true);
    // The turn passes on only when the network whose turn it is serves. With the turn at 0 a
    // primary ad moves it to 1; if the secondary then has no ad and the primary fills in, the turn
    // stays at 1 and the secondary is still asked first next time.
    if (interstitialPeriority == 0) {
        if (primaryReady) {
            ShowOnPrimary(once, path);
            interstitialPeriority = 1;
        } else if (secondaryReady) {
            ShowOnSecondary(once, path);
        } else {
            once(AdsResult::Failed);
            ReloadAfterRefusal();
        }
    } else {
        if (secondaryReady) {
            ShowOnSecondary(once, path);
            interstitialPeriority = 0;
        } else if (primaryReady) {
            ShowOnPrimary(once, path);
        } else {
            once(AdsResult::Failed);
            ReloadAfterRefusal();
        }
    }
}

// Loads for the network whose turn it is and brings in the other one only on a repeated refusal.
// With the turn at 0, the first refusal loads the primary and stores 0 in lastInterstitialLoadTry;
// the next one finds that 0 and loads the secondary as well.
void AdsController::ReloadAfterRefusal() {
    if (interstitialPeriority == 0) {
        if (memoryState == State::Critical) return;
        if (objAdmob->IsInterstitialLoadable()) {
            if (!objAdmob->IsInterstitialLoaded(true)) objAdmob->LoadInterstitial();
            if (memoryState == State::OK && objAppLovin &&
                !objAppLovin->IsInterstitialLoaded(true) && lastInterstitialLoadTry == 0) {
                objAppLovin->LoadInterstitial();
            }
            lastInterstitialLoadTry = 0;
        } else if (memoryState == State::OK && objAppLovin &&
                   !objAppLovin->IsInterstitialLoaded(true)) {
            objAppLovin->LoadInterstitial();
        }
        return;
    }
    // The mirror case for the secondary's turn. The state is known to be OK inside this branch, so
    // the primary can be loaded without a memory check of its own.
    if (memoryState == State::OK && objAppLovin && objAppLovin->IsInterstitialLoadable()) {
        if (!objAppLovin->IsInterstitialLoaded(true)) objAppLovin->LoadInterstitial();
        if (!objAdmob->IsInterstitialLoaded(true) && lastInterstitialLoadTry == 1) {
            objAdmob->LoadInterstitial();
        }
        lastInterstitialLoadTry = 1;
        return;
    }
    // The secondary is absent, not loadable or ruled out by memory, so the primary is loaded in
    // its place although it is not its turn; lastInterstitialLoadTry stays as it was.
    if (memoryState == State::Critical || objAdmob->IsInterstitialLoaded(true)) return;
    objAdmob->LoadInterstitial();
}

// Must be called after FullScreenAdStarts, because it captures fullScreenSerial as the number of
// the ad it will report on.
AdsResultCallback AdsController::InterstitialResultStep(AdsResultCallback callback) {
    // Only the first result a network reports for this show is taken: a network that reports
    // twice must not move the gate, the bracket or the caller again.
    auto reported = std::make_shared<bool>(false);
    return [self = ref<AdsController>(), callback = std::move(callback), reported,
            serial = fullScreenSerial](AdsResult result) {
        if (*reported) return;
        *reported = true;
        AdsController* controller = self.Get();
        if (controller) {
            // The gap is counted again from the result, so the time the ad was up does not use it
            // up: decided at 100 s and closed at 130 s, the gate moves from 102 to 132. This comes
            // before the caller is told, so a gated request made from its callback meets the new
            // gate.
            controller->interstitialLastTime = controller->Now() + controller->InterstitialAdsTime;
            controller->FullScreenAdResult(serial);
        }
        // The caller is told even if the controller has been destroyed meanwhile; only the
        // controller's own steps are skipped then.
        ReportAdsResult(callback, result);
        if (!controller) return;
        controller->waitAndAdDisplayFalseCheck();
        controller->showBannersFromTemp();
    };
}

void AdsController::ShowOnPrimary(AdsResultCallback callback, const char* path) {
    tempHideBanners();
    FullScreenAdStarts(path);
    adWasDisplaying = true;
    // Set already at the decision, so the gate holds even if no result ever comes.
    interstitialLastTime = Now() + InterstitialAdsTime;
    // While one network shows, the other is made to load for the next turn. If it cannot, the flag
    // is handed to the showing network instead.
    if (!objAppLovin || !objAppLovin->IsInterstitialLoadable()) {
        loadInterstitialOnClose = true;
    } else if (!objAppLovin->IsInterstitialLoaded(true)) {
        objAppLovin->LoadInterstitial();
    }
    After(InterstitialSmallDelay,
          [step = InterstitialResultStep(std::move(callback))](AdsController& c) {
              c.objAdmob->ShowInterstitial(step, c.loadInterstitialOnClose);
          });
}

void AdsController::ShowOnSecondary(AdsResultCallback callback, const char* path) {
    tempHideBanners();
    FullScreenAdStarts(path);
    adWasDisplaying = true;
    interstitialLastTime = Now() + InterstitialAdsTime;
    if (!objAdmob->IsInterstitialLoadable()) {
        loadInterstitialOnClose = true;
    } else if (!objAdmob->IsInterstitialLoaded(true)) {
        objAdmob->LoadInterstitial();
    }
    After(InterstitialSmallDelay,
          [step = InterstitialResultStep(std::move(callback))](AdsController& c) {
              if (c.objAppLovin) {
                  // Checked again because UseNetworks may have put in a null secondary during the
                  // delay. Failing through the step, not the bare callback, also ends the
                  // full-screen state and brings the banners back.
                  c.objAppLovin->ShowInterstitial(step, c.loadInterstitialOnClose);
              } else {
                  step(AdsResult::Failed);
              }
          });
}

// Unlike the regular paths, this neither changes the turn nor loads the other network, and it
// always passes true to the showing network. It does move the shared time gate.
void AdsController::ShowExtraOn(bool primary, AdsResultCallback callback) {
    tempHideBanners();
    FullScreenAdStarts(FullScreenPath::kExtra);
    adWasDisplaying = true;
    interstitialLastTime = Now() + InterstitialAdsTime;
    After(InterstitialSmallDelay,
          [primary, step = InterstitialResultStep(std::move(callback))](AdsController& c) {
              if (primary) {
                  c.objAdmob->ShowInterstitial(step, true);
              } else if (c.objAppLovin) {
                  c.objAppLovin->ShowInterstitial(step, true);
              } else {
                  step(AdsResult::Failed);
              }
          });
}

void AdsController::ShowExtraInterstitial(AdsResultCallback callback) {
    const std::int64_t v =
        RemoteData::RemoteConfigManager::Instance()->GetLongValue(Name::ExtraIntersti);
    // These early exits leave without calling the callback; Failed is reported only further down,
    // when neither network could serve.
    if (!AdsEnabled || v == -1 || sInstance.IsRemoved(*this) || interstitialLastTime / 3 > Now() ||
        fullScreenAdUp) {
        return;
    }
    // Compared unsigned, so that negative values other than -1 allow neither network.
    const auto u = static_cast<std::uint64_t>(v);
    // The configured value picks the networks: 0 allows both, 1 the primary, 2 the secondary. A
    // value such as 3 allows neither and ends in Failed with nothing loaded.
    const bool primaryAllowed = u == 0 || u == 1;
    const bool secondaryAllowed = u == 0 || u == 2;
    const OnceCallback once(std::move(callback));
    if (memoryState != State::Critical) {
        if (primaryAllowed && objAdmob->IsInterstitialLoaded(true)) {
            ShowExtraOn(true, once);
            return;
        }
        if (memoryState == State::OK && objAppLovin && objAppLovin->IsInterstitialLoaded(true) &&
            secondaryAllowed) {
            ShowExtraOn(false, once);
            return;
        }
    }
    once(AdsResult::Failed);
    if (memoryState == State::Critical) return;
    // At most one load is started. With the value 0 a missing primary ad is requested and the
    // secondary is left alone; with 2 the first test fails and the secondary is loaded.
    if (primaryAllowed && !objAdmob->IsInterstitialLoaded(true)) {
        objAdmob->LoadInterstitial();
        return;
    }
    if (memoryState == State::OK && objAppLovin && !objAppLovin->IsInterstitialLoaded(true) &&
        secondaryAllowed) {
        objAppLovin->LoadInterstitial();
    }
}

// Looks at the gate and the loaded ads only. ShowInterstitial also weighs memory and an ad already
// up, so it can still report Failed after a true here.
bool AdsController::IsInterstitialReady(bool checkDelay, AdNetworkType network) {
    if (!AdsEnabled || !IsInterstitialTimeOk(checkDelay) || sInstance.IsRemoved(*this)) {
        return false;
    }
    if (AllowsPrimary(network) && objAdmob->IsInterstitialLoaded(true)) return true;
    return AllowsSecondary(network) && objAppLovin && objAppLovin->IsInterstitialLoaded(true);
}

// Starts one load at most: the secondary is reached only if the primary is not allowed, not
// loadable or already loaded.
void AdsController::LoadInterstitial(AdNetworkType network) {
    if (AllowsPrimary(network) && objAdmob->IsInterstitialLoadable() &&
        !objAdmob->IsInterstitialLoaded(true)) {
        objAdmob->LoadInterstitial();
        return;
    }
    if (AllowsSecondary(network) && objAppLovin && objAppLovin->IsInterstitialLoadable() &&
        !objAppLovin->IsInterstitialLoaded(true)) {
        objAppLovin->LoadInterstitial();
    }
}

void AdsController::ShowInterstitialWithMiniGame() {
    engine::Runtime& engineRuntime = runtime();
    if (engineRuntime.application().reachability() == engine::NetworkReachability::NotReachable) {
        engine::LogError("Not Connected to Internet");
        return;
    }
    if (!AdsEnabled) return;
    // Read before anything can throw, so that the handler can put back the exact scale.
    const double timeScaleBefore = engineRuntime.time().timeScale();
    try {
        if (!RemoteData::RemoteConfigManager::Instance()->GetBoolValue(Name::ShowMiniGame)) {
            ShowExtraInterstitial(nullptr);
            return;
        }
        const std::string scene = IdsAndConstants::GetRandomMiniGame();
        if (!engineRuntime.sceneRegistry().Has(scene)) {
            // A mini-game that is not part of this build is skipped: the game goes on as it was.
            engine::LogError("aaa mini-game \"" + scene + "\" is not in this build");
            return;
        }
        // Time stops only once the scene is known to exist. On success the scale is left at 0,
        // with the current scene still loaded beneath the additive one.
        engineRuntime.time().SetTimeScale(0);
        LoadRewarded(AdNetworkType::ShowAllAvailableNetworks);
        engineRuntime.LoadScene(scene, engine::LoadMode::Additive);
    } catch (const std::exception& error) {
        // The game must not stay frozen behind a mini-game that never came.
        engineRuntime.time().SetTimeScale(timeScaleBefore);
        engine::LogError(std::string("Exception    ") + error.what());
    }
}

void AdsController::tempHideBanners() {
    // The bracket works only when this setting is -1; with another value banners and listeners are
    // left alone.
    if (RemoteData::RemoteConfigManager::Instance()->GetLongValue(
            Name::HideBannersOnFullScreenAd) != -1) {
        return;
    }
    // Also stops ProcessBannerUpdate from applying banner changes until showBannersFromTemp sets
    // it back.
    doesNotOtherAd = false;
    if (doesShowBanner) HideAllBanners();
    onTempShowHideOtherScreenAds.Invoke(false);
}

void AdsController::showBannersFromTemp() {
    if (RemoteData::RemoteConfigManager::Instance()->GetLongValue(
            Name::HideBannersOnFullScreenAd) != -1) {
        return;
    }
    doesNotOtherAd = true;
    if (doesShowBanner) {
        // Withdrawing the request lets ProcessBannerUpdate reset bannerToggled; without that the
        // hidden banner would count as shown. After a close at 100 s the request is renewed at
        // about 105.9 and, being due after 5 s, shows at about 110.9.
        showBannerRequestTime = -1;
        After(kBannerRenewSeconds, [](AdsController& c) {
            if (c.showBannerRequestTime == -1) c.showBannerRequestTime = c.Now();
        });
    }
    // Passes on the value of that later moment, so listeners are told false if another ad has
    // begun in between.
    After(kListenersShowSeconds,
          [](AdsController& c) { onTempShowHideOtherScreenAds.Invoke(c.doesNotOtherAd); });
}

void AdsController::waitAndAdDisplayFalseCheck() {
    // The app is still in the background under the ad, so the wait is left to start on its return.
    if (appPaused && fullScreenAdUp) {
        clearDisplayingOnResume = true;
        return;
    }
    After(kDisplayingClearSeconds, [serial = fullScreenSerial](AdsController& c) {
        // If ad 4 closes and ad 5 is decided within the 3 s, the serials differ and the flag stays
        // set for ad 5.
        if (serial == c.fullScreenSerial && !c.fullScreenAdUp) c.adWasDisplaying = false;
    });
}

void AdsController::AddTempAdListener(const void* key, TempShowHideScreensOtherAds action) {
    if (!action) return;
    // The new listener is also told the current state at once, so one added during an ad does not
    // miss it. Existing is used so that registering does not create a controller; without one, the
    // answer is true.
    onTempShowHideOtherScreenAds.Add(key, action);
    const AdsController* controller = Existing();
    action(controller ? controller->doesNotOtherAd : true);
}

void AdsController::RemoveTempAdListener(const void* key) {
    if (onTempShowHideOtherScreenAds.HasListeners()) onTempShowHideOtherScreenAds.Remove(key);
}

}  // namespace Halvane::Ads
