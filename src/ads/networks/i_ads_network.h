#pragma once
// The operations through which the ads controller drives its primary ad network. Every call is
// made on the main thread and returns at once; loading and showing go on in the background and
// report through the callbacks and the loaded flags. "Loadable": the network holds at least one
// usable ad unit id for the format; "loaded": an ad is ready to show now.

#include <cstdint>
#include <functional>

#include "ads/networks/ads_result.h"
#include "ads/networks/banner_anchor.h"

namespace Halvane::Ads::AdNetworks {

class IAdsNetwork {
  public:
    virtual ~IAdsNetwork() = default;

    // The callback (may be empty) is told true when the caller may try again: start-up completed,
    // or two seconds after a call that found it done, under way or held back by critical memory.
    virtual void Initialize(std::function<void(bool)> callback) = 0;
    virtual bool IsInitialized() = 0;
    virtual void InitializeInterstitial(bool forceInit) = 0;
    virtual void InitializeReward(bool forceInit) = 0;
    virtual void ShowConsentForm() = 0;
    virtual void InitializeAppOpen() = 0;
    virtual bool IsAppOpenLoaded() = 0;
    virtual void LoadAppOpen() = 0;
    virtual void ShowAppOpen(AdsResultCallback callback) = 0;
    virtual bool IsInterstitialLoaded(bool doesCheckDelay) = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial(AdsResultCallback callback, bool loadOnClose) = 0;
    virtual bool IsInterstitialLoadable() = 0;
    virtual bool IsRewardLoaded(bool doesCheckDelay) = 0;
    virtual void LoadReward() = 0;
    virtual void ShowReward(AdsResultCallback callback) = 0;
    virtual bool IsRewardLoadable() = 0;
    virtual void InitializeBanner() = 0;
    virtual bool IsBannerLoaded() = 0;
    virtual void ShowBanner(AdsResultCallback callback) = 0;
    virtual void HideBanner() = 0;
    // The rectangle's top-left corner on the screen, in dp.
    virtual void InitializeRectBanner(std::int32_t positionX, std::int32_t positionY) = 0;
    virtual void InitializeRectBanner(BannerAnchor bannerPosition) = 0;
    virtual bool IsRectBannerLoaded() = 0;
    virtual void ShowRectBanner(AdsResultCallback callback) = 0;
    virtual void HideRectBanner() = 0;
};

}  // namespace Halvane::Ads::AdNetworks
