// The rewarded and app-open paths of the controller: the rewarded gate and alternation, loading
// on request, the readiness queries, and the app-open ad shown on the return to the app.

#include <memory>
#include <utility>

#include "ads/ads_controller.h"
#include "ads/full_screen_path.h"

namespace Halvane::Ads {
namespace {

using State = Quality::MemoryAdvisor::MemoryState;

}  // namespace

bool AdsController::IsRewardTimeOk(bool checkDelay) const {
    return !checkDelay || rewardLastTime < Now();
}

void AdsController::ShowRewardAd(AdsResultCallback callback, bool checkDelay) {
    if (!IsRewardTimeOk(checkDelay) || sInstance.IsRemoved(*this)) return;
    // Two full-screen ads never overlap: the request is refused while another is up.
    if (fullScreenAdUp) {
        ReportAdsResult(callback, AdsResult::Failed);
        return;
    }
    const bool primaryReady = memoryState != State::Critical && objAdmob->IsRewardLoaded(true);
    const bool secondaryReady =
        memoryState == State::OK && objAppLovin && objAppLovin->IsRewardLoaded(true);
    if (rewardPeriority == 0) {
        if (primaryReady) {
            rewardPeriority = 1;
            ShowRewardOn(true, std::move(callback));
        } else if (secondaryReady) {
            ShowRewardOn(false, std::move(callback));
        } else {
            ReportAdsResult(callback, AdsResult::Failed);
        }
        return;
    }
    if (secondaryReady) {
        rewardPeriority = 0;
        ShowRewardOn(false, std::move(callback));
    } else if (primaryReady) {
        ShowRewardOn(true, std::move(callback));
    } else {
        ReportAdsResult(callback, AdsResult::Failed);
    }
}

void AdsController::ShowRewardOn(bool primary, AdsResultCallback callback) {
    tempHideBanners();
    FullScreenAdStarts(FullScreenPath::kRewarded);
    adWasDisplaying = true;
    rewardLastTime = Now() + RewardAdsTime;
    // Only the first result is the caller's: a reward must never be paid twice for one ad.
    auto reported = std::make_shared<bool>(false);
    AdsResultCallback step = [self = ref<AdsController>(), callback = std::move(callback), reported,
                              serial = fullScreenSerial](AdsResult result) {
        if (*reported) return;
        *reported = true;
        ReportAdsResult(callback, result);
        if (AdsController* controller = self.Get()) {
            controller->FullScreenAdResult(serial);
            controller->waitAndAdDisplayFalseCheck();
            controller->showBannersFromTemp();
        }
    };
    After(InterstitialSmallDelay, [primary, step = std::move(step)](AdsController& c) {
        if (primary) {
            c.objAdmob->ShowReward(step);
        } else if (c.objAppLovin) {
            c.objAppLovin->ShowReward(step);
        } else {
            step(AdsResult::Failed);
        }
    });
}

void AdsController::LoadRewarded(AdNetworkType network) {
    RecomputeMemoryState();
    AdNetworkType n = network;
    bool secondaryTurn = false;
    if ((static_cast<std::int32_t>(n) &
         static_cast<std::int32_t>(AdNetworkType::ShowAllAvailableNetworks)) != 0) {
        if (memoryState == State::OK &&
            (static_cast<std::int32_t>(lastLoadedReardNetwork) &
             static_cast<std::int32_t>(AdNetworkType::Admob)) != 0 &&
            objAppLovin && !objAppLovin->IsRewardLoaded(true) && objAppLovin->IsRewardLoadable()) {
            secondaryTurn = true;
        } else {
            n = objAdmob->IsRewardLoadable() ? AdNetworkType::Admob
                                             : AdNetworkType::ShowAllAvailableNetworks;
        }
    }
    if (!secondaryTurn) {
        if (AllowsPrimary(n) && memoryState != State::Critical && !objAdmob->IsRewardLoaded(true) &&
            objAdmob->IsRewardLoadable()) {
            objAdmob->LoadReward();
            lastLoadedReardNetwork = AdNetworkType::Admob;
            return;
        }
        if (!AllowsSecondary(n)) return;
    }
    if (memoryState != State::OK) return;
    if (objAppLovin && !objAppLovin->IsRewardLoaded(true) && objAppLovin->IsRewardLoadable()) {
        objAppLovin->LoadReward();
        lastLoadedReardNetwork = AdNetworkType::AppLovin;
    }
}

bool AdsController::IsRewardReady(bool checkDelay) {
    if (!IsRewardTimeOk(checkDelay) || sInstance.IsRemoved(*this)) return false;
    if (objAdmob && objAdmob->IsRewardLoaded(true)) return true;
    return objAppLovin && objAppLovin->IsRewardLoaded(true);
}

bool AdsController::IsAppOpenReady() {
    return AdsEnabled && objAdmob->IsAppOpenLoaded();
}

void AdsController::ShowAppOpen() {
    if (fullScreenAdUp) return;
    adWasDisplaying = true;
    interstitialLastTime = Now() + InterstitialAdsTime;
    if (memoryState != State::OK) return;
    // Banners go down before the ad comes up, as around every full-screen ad; waiting for the
    // ad's Skipped would leave them over it for a frame, or for good if it never opens.
    tempHideBanners();
    FullScreenAdStarts(FullScreenPath::kAppOpen);
    appOpenHoldsScreen = true;
    After(InterstitialSmallDelay,
          [](AdsController& c) { c.objAdmob->ShowAppOpen(c.AppOpenResultStep()); });
}

AdsResultCallback AdsController::AppOpenResultStep() {
    return [self = ref<AdsController>()](AdsResult result) {
        if (AdsController* controller = self.Get()) controller->OnAppOpenResult(result);
    };
}

void AdsController::OnAppOpenResult(AdsResult result) {
    interstitialLastTime = Now() + InterstitialAdsTime;
    if (result == AdsResult::Skipped) {
        // On screen now. An ad the network put up by itself was bracketed by no request: the
        // banners go down now (a request took them down before it showed).
        if (!appOpenHoldsScreen) {
            tempHideBanners();
            FullScreenAdStarts(FullScreenPath::kUnaskedAppOpen);
            appOpenHoldsScreen = true;
        }
        adWasDisplaying = true;
        return;
    }
    // Dismissed (Finished), or it could not be shown (Failed): either way it covers the screen no
    // more, and banners and the app-open trigger must not stay held for an ad that is gone. A
    // failure while it held nothing (it loaded under another full-screen ad) leaves that ad's
    // bracket alone.
    if (!std::exchange(appOpenHoldsScreen, false)) return;
    FullScreenAdResult(fullScreenSerial);
    waitAndAdDisplayFalseCheck();
    showBannersFromTemp();
}

}  // namespace Halvane::Ads
