#pragma once
// A primary network for the controller's tests of the screens' ads: its banner and its
// interstitial are loaded when the test says, and every banner call and interstitial show is
// written down; rewarded and app-open ads are missing.

#include <string>
#include <vector>

#include "ads/networks/i_ads_network.h"

namespace ads_testing {

class ScriptedBannerNetwork final : public Halvane::Ads::AdNetworks::IAdsNetwork {
  public:
    using AdsResult = ::AdsResult;
    using AdsResultCallback = ::AdsResultCallback;
    using BannerAnchor = Halvane::Ads::AdNetworks::BannerAnchor;

    explicit ScriptedBannerNetwork(std::vector<std::string>& calls) : calls_(calls) {}

    bool bannerLoaded = true;
    bool interstitialLoaded = false;
    AdsResultCallback interstitialCallback;  // the showing interstitial's, until it closes
    bool showing = false;                    // the banner as the last show or hide left it
    AdsResultCallback bannerCallback;        // the last ShowBanner's

    void Initialize(std::function<void(bool)> callback) override {
        if (callback) callback(true);
    }
    bool IsInitialized() override { return true; }
    void InitializeInterstitial(bool) override {}
    void InitializeReward(bool) override {}
    void ShowConsentForm() override {}
    void InitializeAppOpen() override {}
    bool IsAppOpenLoaded() override { return false; }
    void LoadAppOpen() override {}
    void ShowAppOpen(AdsResultCallback callback) override { callback(AdsResult::Failed); }
    bool IsInterstitialLoaded(bool) override { return interstitialLoaded; }
    void LoadInterstitial() override { calls_.push_back("load interstitial"); }
    void ShowInterstitial(AdsResultCallback callback, bool) override {
        calls_.push_back("interstitial");
        interstitialLoaded = false;
        interstitialCallback = std::move(callback);
    }
    bool IsInterstitialLoadable() override { return true; }
    bool IsRewardLoaded(bool) override { return false; }
    void LoadReward() override {}
    void ShowReward(AdsResultCallback callback) override { callback(AdsResult::Failed); }
    bool IsRewardLoadable() override { return false; }
    void InitializeBanner() override {}
    bool IsBannerLoaded() override { return bannerLoaded; }
    void ShowBanner(AdsResultCallback callback) override {
        calls_.push_back("show");
        showing = true;
        bannerCallback = std::move(callback);
    }
    void HideBanner() override {
        calls_.push_back("hide");
        showing = false;
    }
    void InitializeRectBanner(std::int32_t, std::int32_t) override {}
    void InitializeRectBanner(BannerAnchor) override {}
    bool IsRectBannerLoaded() override { return false; }
    void ShowRectBanner(AdsResultCallback callback) override { callback(AdsResult::Skipped); }
    void HideRectBanner() override {}

  private:
    std::vector<std::string>& calls_;
};

}  // namespace ads_testing
