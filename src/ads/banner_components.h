#pragma once
// What a screen carries to take part in the top banner, each registering with the ads controller
// while it is enabled: ShowBanner and HideBanner ask for the banner or withdraw it while the
// screen is open; BannerSpaceObject registers a panel that the banner pushes down by its height;
// BannerPanel registers a strip that is shown only while the banner has space, sized to it.
// They reach the run's controller and make none: a run whose ads are the sandbox's test ads
// alone has no controller, and its screens leave banners alone.

#include "platform/engine.h"

namespace Halvane::Ads {

class ShowBanner : public engine::Component {
  public:
    bool hideBannerOnPanelClose = false;  // scene data: withdraw the banner when disabled

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

class HideBanner : public engine::Component {
  public:
    bool showBannerOnPanelClose = false;  // scene data: ask for the banner again when disabled

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

class BannerSpaceObject : public engine::Component {
  public:
    // Scene data: the panel (its own object's when unset), the gap below the banner in layout
    // units, and whether the panel stretches vertically with its parent.
    engine::Ref<engine::RectTransform> rectTransform;
    float extraSpace = 0;
    bool isStretchedAnchor = true;

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

  private:
    engine::RectTransform* Panel();
};

class BannerPanel : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> rectTransform;  // scene data; its own object's when unset

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

  private:
    engine::RectTransform* Strip();
};

}  // namespace Halvane::Ads
