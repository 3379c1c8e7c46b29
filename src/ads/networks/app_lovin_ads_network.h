#pragma once
// The secondary network the controller holds beside the primary one and calls directly. No SDK
// stands behind it: it never loads, and answers shows with fixed results, so that a request
// passed to it is answered at once instead of waiting for an ad that cannot come.

#include <cstdint>
#include <functional>
#include <string>

#include "ads/networks/ads_result.h"

namespace Halvane::Ads::AdNetworks {

class AppLovinAdsNetwork {
  public:
    static constexpr std::int64_t DefaultInterstitialDelay = 1;
    static constexpr std::int64_t DefaultRewardDelay = 1;

    // Keeps the three ad unit ids; the SDK key and the callback are not used (nothing starts).
    AppLovinAdsNetwork(std::string interstitialId, std::string rewardId, std::string bannerId,
                       const std::string& appLovinSDKKey, std::function<void()> callback);

    bool IsInterstitialEnabled() const { return true; }
    bool IsRewardEnabled() const { return true; }
    bool IsBannerEnabled() const { return true; }
    std::int64_t InterstitialDelay() const { return DefaultInterstitialDelay; }
    std::int64_t RewardDelay() const { return DefaultRewardDelay; }

    void inisializeAppLovin(const std::string& appLovinSDKKey, std::function<void()> callback);
    void InitializeInterstitial() {}
    void LoadInterstitial() {}
    void InitializeReward() {}
    void LoadReward() {}
    void InitializeBanner() {}
    void HideBanner() {}
    void DestroyAll() {}

    bool IsInterstitialLoaded(bool doesCheckDelay) const;
    bool IsInterstitialLoadable() const { return false; }
    bool IsRewardLoaded(bool doesCheckDelay) const;
    bool IsRewardLoadable() const { return false; }
    bool IsBannerLoaded() const { return false; }
    bool IsBannerShowing() const { return false; }

    // Finished at once: the controller counts the request as served and moves its gate on.
    void ShowInterstitial(const AdsResultCallback& callback, bool loadOnClose);
    // Failed at once: no reward can be paid for an ad that was never shown.
    void ShowReward(const AdsResultCallback& callback);
    void ShowBanner(const AdsResultCallback& callback);

    const std::string& interstitialIdValue() const { return interstitialId; }
    const std::string& rewardIdValue() const { return rewardId; }
    const std::string& bannerIdValue() const { return bannerId; }

  private:
    std::string interstitialId;
    std::string rewardId;
    std::string bannerId;
};

}  // namespace Halvane::Ads::AdNetworks
