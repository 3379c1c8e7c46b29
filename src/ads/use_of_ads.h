#pragma once
// The ads demonstration panel, for trying the controller by hand: four buttons at fixed screen
// pixels (interstitial, rewarded ad, banner off, banner on), the first two captioned with whether
// that ad is ready now. The captions are recomputed at every interface draw, so they change as
// soon as an ad finishes loading. The buttons are the panel's own, on a canvas of one unit per
// pixel above the screen's, shown while the panel is enabled.
//
// The panel is for debugging: the screens offer it only when the run's ads debug switch is on.

#include <string>

#include "platform/engine.h"

namespace Halvane::Ads {

class UseOfAds : public engine::Component {
  public:
    // Where the buttons sit, in screen pixels from the top-left corner.
    struct ButtonPlace {
        float x, y, width, height;
    };
    static constexpr ButtonPlace kInterstitial{10, 140, 130, 50};
    static constexpr ButtonPlace kRewarded{140, 140, 130, 50};
    static constexpr ButtonPlace kHideBanners{10, 200, 130, 50};
    static constexpr ButtonPlace kShowBanner{140, 200, 130, 50};
    static constexpr int kSortOrder = 90;  // above the screens, below the low-memory dialog

    // The run's ads debug switch; off at the start of every run.
    static bool IsReachable() { return reachable.get(); }
    static void SetReachable(bool on) { reachable = on; }

    // The captions as they read now.
    static std::string InterstitialLabel();
    static std::string RewardLabel();

    // The buttons' operations.
    void ShowInterstitialPressed();
    void ShowRewardPressed();
    void HideBannersPressed();
    void ShowBannerPressed();

  protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnInterfaceDraw() override;

  private:
    engine::Text& AddButton(engine::Object& parent, const std::string& operation, ButtonPlace place,
                            void (UseOfAds::*pressed)());
    static engine::PerRun<bool> reachable;
    engine::Ref<engine::Object> canvas;
    engine::Ref<engine::Text> interstitialCaption;
    engine::Ref<engine::Text> rewardCaption;
    bool firstEnableDone = false;
};

}  // namespace Halvane::Ads
