/*
 * Each frame compares the unscaled clock with showPanelTimeCount and, once that moment has passed,
 * asks the controller whether an interstitial is ready. A ready one that also passes the gap check
 * opens the countdown panel; when none is ready, a load is requested at most once per cycle and
 * the check comes round again shortly. The end of the countdown repeats the gap check before
 * asking for the ad. The first enable starts the wait, and a single remote configuration callback
 * can replace the delays and the network.
 */
#include "ads/frequent_interstitial.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "ads/ids_and_constants.h"
#include "remote/remote_config_manager.h"
#include "world/on0_time_scale_handler.h"

namespace Halvane::Ads {

using RemoteData::RemoteConfigManager;
using RemoteData::RemoteConfigParameterName;

namespace {

// The special location the frequent interstitial asks from.
constexpr std::int32_t kFrequentLocation = 5;

// Runs `action` on the main-thread runner after `delay` unscaled seconds, while `self` exists.
void After(FrequentInterstitial& self, float delay,
           std::function<void(FrequentInterstitial&)> action) {
    Quality::On0TimeScaleHandler* runner = Quality::On0TimeScaleHandler::Instance();
    if (!runner) return;
    // The step holds a Ref rather than the component itself, so one that comes due after the
    // component is gone does nothing.
    runner->Run(delay, [target = self.ref<FrequentInterstitial>(), action = std::move(action)] {
        if (FrequentInterstitial* alive = target.Get()) action(*alive);
    });
}

void SetShown(const engine::Ref<engine::Object>& object, bool shown) {
    if (engine::Object* alive = object.Get()) alive->SetActive(shown);
}

}  // namespace

float FrequentInterstitial::Now() const {
    return static_cast<float>(runtime().time().unscaledTime());
}

void FrequentInterstitial::OnCreated() {
    SetShown(panelToShow, false);
}

void FrequentInterstitial::OnEnabled() {
    // Later enables return here and leave the running wait as it is; only the first one registers
    // the listener and starts the clock.
    if (firstEnableDone) return;
    firstEnableDone = true;
    SetShown(panelToShow, false);
    if (RemoteConfigManager* remote = RemoteConfigManager::Instance()) {
        // Set before registering, because OnRemoteConfigLoad ignores a call that arrives while
        // this is false.
        listening = true;
        remote->AddListener(this,
                            [self = ref<FrequentInterstitial>()](bool updated, std::int32_t tries) {
                                if (self) self->OnRemoteConfigLoad(updated, tries);
                            });
    }
    showPanelTimeCount = Now() + delayToShowFreq;
}

void FrequentInterstitial::OnRemoteConfigLoad(bool /*isUpdatedValues*/, std::int32_t /*tryCount*/) {
    // Only the first callback is used: the flag drops and the listener is removed, so later
    // configuration loads leave the rhythm alone.
    if (!listening) return;
    listening = false;
    RemoteConfigManager* remote = RemoteConfigManager::Instance();
    remote->RemoveListener(this);
    const double delay = remote->GetDoubleValue(RemoteConfigParameterName::delayToShowFreq);
    // A rhythm that is no time at all would start a countdown, and an ad, every frame; a huge
    // one is as long as a float holds, which never comes.
    if (delay > 0) {
        // The clamp comes before the cast, since converting a double beyond float's range is
        // undefined.
        delayToShowFreq =
            static_cast<float>(std::min(delay, double{std::numeric_limits<float>::max()}));
    } else {
        engine::LogError("aaa delayToShowFreq " + std::to_string(delay) +
                         " is not a positive number of seconds; keeping " +
                         std::to_string(delayToShowFreq));
    }
    const double countDown = remote->GetDoubleValue(RemoteConfigParameterName::countDownTimeFreq);
    // The countdown's seconds become a whole number on screen, which a huge one can't be.
    if (countDown >= 0 && countDown <= kLongestCountDown) {
        countDownTimeFreq = static_cast<float>(countDown);
    } else {
        engine::LogError("aaa countDownTimeFreq " + std::to_string(countDown) +
                         " is not from 0 to 3600 seconds; keeping " +
                         std::to_string(countDownTimeFreq));
    }
    // The wait begun at the first enable was measured with the old delay, so it is started afresh
    // from now with the delay in force.
    decideNetwork();
    showPanelTimeCount = Now() + delayToShowFreq;
}

void FrequentInterstitial::decideNetwork() {
    RemoteConfigManager* remote = RemoteConfigManager::Instance();
    // Without a configuration manager the value is -1, which like every value but 1 and 2 selects
    // all available networks.
    freqIntersti = remote ? remote->GetLongValue(RemoteConfigParameterName::FreqIntersti) : -1;
    using Type = AdsController::AdNetworkType;
    adNetwork = freqIntersti == 1   ? Type::Admob
                : freqIntersti == 2 ? Type::AppLovin
                                    : Type::ShowAllAvailableNetworks;
}

void FrequentInterstitial::loaAd() {
    IdsAndConstants::adSpecialLocation = kFrequentLocation;
    if (AdsController* controller = AdsController::Existing())
        controller->LoadInterstitial(adNetwork);
}

// True once the clock is more than half the delay past the controller's interstitialLastTime. With
// a delay of 120 and a stored time of 500, that is after 560. Without a controller it is false.
bool FrequentInterstitial::isEnougTime() {
    AdsController* controller = AdsController::Existing();
    return controller && controller->interstitialLastTime < Now() - delayToShowFreq / 2;
}

void FrequentInterstitial::panelResetTime() {
    showPanelTimeCount = Now() + delayToShowFreq;
}

void FrequentInterstitial::OnAppPause(bool /*paused*/) {
    panelResetTime();
}

void FrequentInterstitial::OnFrame() {
    if (!(showPanelTimeCount < Now())) return;
    AdsController* controller = AdsController::Existing();
    if (!controller) return;
    if (controller->IsInterstitialReady(false, adNetwork)) {
        // The reset comes before the gap check, so an attempt refused for being too soon waits a
        // whole delay instead of being tried again on the next frame. It also keeps later frames
        // from opening a second countdown at once.
        panelResetTime();
        if (!isEnougTime()) return;
        SetShown(panelToShow, true);
        // The count shown is the countdown's nearest whole second, a half to the even one.
        showCountDown(static_cast<int>(std::nearbyint(countDownTimeFreq)));
        After(*this, countDownTimeFreq, [](FrequentInterstitial& self) { self.CountDownEnd(); });
        return;
    }
    // One load request per cycle: the flag is cleared only when a countdown ends with the gap
    // check passed. Until then the readiness check repeats every 15 seconds without asking again.
    if (!haveTriedToLoadAd) {
        haveTriedToLoadAd = true;
        loaAd();
    }
    showPanelTimeCount = Now() + 15;
}

// Each call shows one number and queues the next. From 3 the label reads 3, 2, 1 a second apart,
// hidden for the last 0.3 seconds of the first two; the final number stays up until the panel
// closes.
void FrequentInterstitial::showCountDown(int seconds) {
    engine::Text* label = text.Get();
    if (!label) return;
    label->object().SetActive(true);
    label->SetText("Showing Ad! in " + std::to_string(seconds) + " seconds");
    if (seconds - 1 < 1) return;
    After(*this, 0.7f, [](FrequentInterstitial& self) {
        if (engine::Text* shown = self.text.Get()) shown->object().SetActive(false);
    });
    After(*this, 1.0f, [seconds](FrequentInterstitial& self) { self.showCountDown(seconds - 1); });
}

void FrequentInterstitial::CountDownEnd() {
    panelResetTime();
    SetShown(panelToShow, false);
    // Checked again because interstitialLastTime may have moved during the countdown. The panel is
    // already closed by now, so a refusal leaves nothing on screen.
    if (!isEnougTime()) return;
    haveTriedToLoadAd = false;
    IdsAndConstants::adSpecialLocation = kFrequentLocation;
    if (AdsController* controller = AdsController::Existing()) {
        controller->ShowInterstitial(nullptr, false, adNetwork,
                                     AdsController::AdNetworkType::ShowAllAvailableNetworks);
    }
    shownInCurrentSession += 1;
    RemoteConfigManager* remote = RemoteConfigManager::Instance();
    const auto doubleAt = static_cast<std::int16_t>(
        remote ? remote->GetLongValue(RemoteConfigParameterName::incFreqTime) : 0);
    // The delay doubles, say from 120 to 240, which also widens the gap check from 60 to 120. The
    // wait restarted at the top of this method still runs on the old delay.
    if (shownInCurrentSession == doubleAt) delayToShowFreq = 2 * delayToShowFreq;
}

}  // namespace Halvane::Ads
