#pragma once
// The network the controller holds until remote configuration has delivered the ad unit ids: it
// never loads, never shows and never calls back, not even with Failed, so that nothing a caller
// starts before then is answered as if an ad had been tried.

#include "ads/networks/i_ads_network.h"

namespace Halvane::Ads::AdNetworks {

class AdmobAdsNetworkEmpty final : public IAdsNetwork {
  public:
    void Initialize(std::function<void(bool)>) override {}
    bool IsInitialized() override { return isInisialized; }
    void InitializeInterstitial(bool) override {}
    void InitializeReward(bool) override {}
    void ShowConsentForm() override {}
    void InitializeAppOpen() override {}
    bool IsAppOpenLoaded() override { return false; }
    void LoadAppOpen() override {}
    void ShowAppOpen(AdsResultCallback) override {}
    bool IsInterstitialLoaded(bool) override { return false; }
    void LoadInterstitial() override {}
    void ShowInterstitial(AdsResultCallback, bool) override {}
    bool IsInterstitialLoadable() override { return false; }
    bool IsRewardLoaded(bool) override { return false; }
    void LoadReward() override {}
    void ShowReward(AdsResultCallback) override {}
    bool IsRewardLoadable() override { return false; }
    void InitializeBanner() override {}
    bool IsBannerLoaded() override { return false; }
    void ShowBanner(AdsResultCallback) override {}
    void HideBanner() override {}
    void InitializeRectBanner(std::int32_t, std::int32_t) override {}
    void InitializeRectBanner(BannerAnchor) override {}
    bool IsRectBannerLoaded() override { return false; }
    void ShowRectBanner(AdsResultCallback) override {}
    void HideRectBanner() override {}

  private:
    bool isInisialized = false;  // nothing sets it
};

}  // namespace Halvane::Ads::AdNetworks
