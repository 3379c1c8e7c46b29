#pragma once
// A screen's interstitial trigger: a normal, paced interstitial from whichever network is next,
// when the object is enabled (useAtEnable) or from a button or an animation bound to ShowInt; an
// extra one from ShowExtraInt. The controller's time gate decides whether one shows.

#include "platform/engine.h"

namespace Halvane::Ads {

class ShowInterstitial : public engine::Component {
  public:
    bool useAtEnable = false;  // scene data

    void ShowInt();
    void ShowExtraInt();

  protected:
    void OnEnabled() override;
};

}  // namespace Halvane::Ads
