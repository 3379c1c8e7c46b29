/*
 * Gives fixed answers without keeping any request: each Show method reports its result before it
 * returns, so no callback is stored and no call depends on an earlier one.
 */
#include "ads/networks/app_lovin_ads_network.h"

#include <utility>

namespace Halvane::Ads::AdNetworks {

AppLovinAdsNetwork::AppLovinAdsNetwork(std::string interstitialId_, std::string rewardId_,
                                       std::string bannerId_, const std::string& appLovinSDKKey,
                                       std::function<void()> callback)
    : interstitialId(std::move(interstitialId_)),
      rewardId(std::move(rewardId_)),
      bannerId(std::move(bannerId_)) {
    inisializeAppLovin(appLovinSDKKey, std::move(callback));
}

// The callback is dropped without being called, so nothing may wait for it to learn that this
// network has started.
void AppLovinAdsNetwork::inisializeAppLovin(const std::string&, std::function<void()>) {}

bool AppLovinAdsNetwork::IsInterstitialLoaded(bool) const {
    return false;
}

bool AppLovinAdsNetwork::IsRewardLoaded(bool) const {
    return false;
}

// The loadOnClose argument is ignored, as there is no ad to close or reload.
void AppLovinAdsNetwork::ShowInterstitial(const AdsResultCallback& callback, bool) {
    ReportAdsResult(callback, AdsResult::Finished);
}

void AppLovinAdsNetwork::ShowReward(const AdsResultCallback& callback) {
    ReportAdsResult(callback, AdsResult::Failed);
}

void AppLovinAdsNetwork::ShowBanner(const AdsResultCallback& callback) {
    ReportAdsResult(callback, AdsResult::Failed);
}

}  // namespace Halvane::Ads::AdNetworks
