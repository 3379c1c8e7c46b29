#pragma once
// A primary network for the controller's full-screen tests: whether it has an interstitial, a
// rewarded or an app-open ad is the test's to say; each show is written down with its time and
// its callback kept, so that the test closes the ad when it wants (or never).

#include <string>
#include <vector>

#include "ads/networks/i_ads_network.h"
#include "platform/engine.h"

namespace ads_testing {

class ScriptedFullScreenNetwork final : public Halvane::Ads::AdNetworks::IAdsNetwork {
  public:
    using BannerAnchor = Halvane::Ads::AdNetworks::BannerAnchor;

    struct Shown {
        std::string format;
        double at = 0;
        AdsResultCallback callback;
        int bannerHidesBefore = 0;  // banner hides asked for before it was shown
    };

    bool interstitialLoaded = true;
    bool interstitialLoadable = true;
    bool rewardLoaded = true;
    bool appOpenLoaded = false;
    // Closes each interstitial as soon as it is shown, with Finished.
    bool closeAtOnce = false;
    std::vector<Shown> shown;
    int interstitialLoads = 0;
    int rewardLoads = 0;
    int bannerHides = 0;

    void Initialize(std::function<void(bool)> callback) override {
        if (callback) callback(true);
    }
    bool IsInitialized() override { return true; }
    void InitializeInterstitial(bool) override {}
    void InitializeReward(bool) override {}
    void ShowConsentForm() override {}
    void InitializeAppOpen() override {}
    bool IsAppOpenLoaded() override { return appOpenLoaded; }
    void LoadAppOpen() override {}
    void ShowAppOpen(AdsResultCallback callback) override { Show("appOpen", std::move(callback)); }
    bool IsInterstitialLoaded(bool) override { return interstitialLoaded; }
    void LoadInterstitial() override { ++interstitialLoads; }
    void ShowInterstitial(AdsResultCallback callback, bool) override {
        Show("interstitial", callback);
        if (closeAtOnce) ReportAdsResult(callback, AdsResult::Finished);
    }
    bool IsInterstitialLoadable() override { return interstitialLoadable; }
    bool IsRewardLoaded(bool) override { return rewardLoaded; }
    void LoadReward() override { ++rewardLoads; }
    void ShowReward(AdsResultCallback callback) override { Show("rewarded", std::move(callback)); }
    bool IsRewardLoadable() override { return true; }
    void InitializeBanner() override {}
    bool IsBannerLoaded() override { return false; }
    void ShowBanner(AdsResultCallback) override {}
    void HideBanner() override { ++bannerHides; }
    void InitializeRectBanner(std::int32_t, std::int32_t) override {}
    void InitializeRectBanner(BannerAnchor) override {}
    bool IsRectBannerLoaded() override { return false; }
    void ShowRectBanner(AdsResultCallback) override {}
    void HideRectBanner() override {}

    // The last shown ad reports `result`.
    void Close(AdsResult result = AdsResult::Finished) {
        if (!shown.empty()) ReportAdsResult(shown.back().callback, result);
    }

  private:
    void Show(const char* format, AdsResultCallback callback) {
        shown.push_back({format, engine::Runtime::Current().time().unscaledTime(),
                         std::move(callback), bannerHides});
    }
};

}  // namespace ads_testing
