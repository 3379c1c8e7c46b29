#pragma once
// The app-open trigger: when the player comes back to the app, asks the controller for an
// app-open ad, or for an extra interstitial when none is ready, at most once every 32 s, never
// when the app is coming back from one of its own ads or from a page the banner opened, and only
// while memory is fine. One trigger per run, kept across scene loads; a later one removes itself.

#include "platform/engine.h"

namespace Halvane::Ads::AdNetworks {

class AdmobOpenAppAd : public engine::Component {
  public:
    static constexpr float Delay = 32.0f;

    // Earliest unscaled time of the next attempt.
    float lastShowTime = 0;

  protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnAppPause(bool paused) override;

  private:
    static engine::PerRun<engine::Ref<AdmobOpenAppAd>> mOpenAppAd;
};

}  // namespace Halvane::Ads::AdNetworks
