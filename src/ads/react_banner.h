#pragma once
// The medium-rectangle banner of a screen. While a ReactBanner is enabled the rectangle shows
// (from the screen's second opening on: the first enable makes the shared ad object, which then
// loads); when it closes the rectangle hides and the top banner is asked for again or withdrawn.
// One ad object serves every screen for the whole run. While the rectangle shows, the top banner
// stays down unless remote configuration lets both show (ExtraBanners).
//
// ReactBannerHide sits on overlays that the rectangle must not cover: enabled, it hides the
// rectangle; disabled, it shows it again where it was.

#include <cstdint>
#include <memory>

#include "ads/networks/admob_banner_ad.h"
#include "ads/networks/banner_anchor.h"
#include "platform/engine.h"

namespace Halvane::Ads {

class ReactBanner : public engine::Component {
  public:
    // Scene data.
    AdNetworks::BannerAnchor bannerPosition = AdNetworks::BannerAnchor::Center;
    // When this screen closes: ask for the top banner (true) or withdraw the request (false).
    bool showBannerOnClose = true;

    bool showAds = false;        // ads were enabled when this component was last enabled
    bool doesNotOtherAd = true;  // false while a full-screen ad asks screen ads to hide
    bool isClosed = false;       // the close steps have run since the last enable

    static bool IsReactBannerVisible() { return isReactBannerVisible.get(); }
    // The shared ad object; null until the first enable with remote values made it.
    static AdNetworks::AdmobBannerAd* Banner() { return banner.get().get(); }

    static void showAd(AdNetworks::BannerAnchor adPosition, bool updatePosition);
    static void hideAd();

    void onClose();
    // The controller's listener around full-screen ads.
    void tempShowHideAd(bool showAd);
    void OnRemoteConfigLoad(bool isUpdatedValues, std::int32_t tryCount);

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

  private:
    static engine::PerRun<bool> isReactBannerVisible;
    static engine::PerRun<std::shared_ptr<AdNetworks::AdmobBannerAd>> banner;
};

class ReactBannerHide : public engine::Component {
  public:
    bool showReactOnClose = true;  // scene data

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace Halvane::Ads
