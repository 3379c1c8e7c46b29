#pragma once
// Interstitials at a steady rhythm while a screen is open: every delayToShowFreq seconds, when an
// interstitial is ready and the last one is far enough back (half this delay beyond the normal
// gap), a panel counts down "Showing Ad! in N seconds" and the ad follows. After incFreqTime
// shows in the component's life the rhythm halves, once. Pausing the app restarts the wait.
// All times are the unscaled clock's, and the countdown runs on the main-thread runner, so it
// goes on while the game is frozen.

#include <cstdint>

#include "ads/ads_controller.h"
#include "platform/engine.h"

namespace Halvane::Ads {

class FrequentInterstitial : public engine::Component {
  public:
    static constexpr float CountDownBefShow = 3.0f;
    // The countdown a remote value may ask for, in seconds; beyond it the built-in one stands.
    static constexpr float kLongestCountDown = 3600.0f;

    float delayToShowFreq = 120;                 // seconds between two attempts
    float countDownTimeFreq = CountDownBefShow;  // seconds of countdown before the ad
    float showPanelTimeCount = 0;                // unscaled time of the next attempt
    std::int32_t shownInCurrentSession = 0;
    engine::Ref<engine::Object> panelToShow;  // scene data: the countdown panel
    engine::Ref<engine::Text> text;           // scene data: the countdown text; may be absent
    std::int64_t freqIntersti = -1;
    AdsController::AdNetworkType adNetwork = AdsController::AdNetworkType::ShowAllAvailableNetworks;
    bool haveTriedToLoadAd = false;

    void OnRemoteConfigLoad(bool isUpdatedValues, std::int32_t tryCount);
    void decideNetwork();
    void loaAd();
    bool isEnougTime();
    void panelResetTime();
    void showCountDown(int seconds);

  protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnFrame() override;
    void OnAppPause(bool paused) override;

  private:
    float Now() const;
    void CountDownEnd();
    bool listening = false;
    bool firstEnableDone = false;
};

}  // namespace Halvane::Ads
