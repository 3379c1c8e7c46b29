// The networks that stand in before (and beside) the primary one: the empty network never answers
// at all, the secondary one answers at once with fixed results.
#include <gtest/gtest.h>

#include <vector>

#include "ads/networks/admob_ads_network_empty.h"
#include "ads/networks/app_lovin_ads_network.h"

namespace {

using Halvane::Ads::AdNetworks::AdmobAdsNetworkEmpty;
using Halvane::Ads::AdNetworks::AppLovinAdsNetwork;
using Halvane::Ads::AdNetworks::BannerAnchor;

// Pins the numbers behind the names. Code that uses the names would still compile after an
// enumerator was inserted or moved, so a renumbering shows up here instead.
TEST(AdsResult, IsNumberedFailedSkippedFinished) {
    EXPECT_EQ(static_cast<int>(AdsResult::Failed), 0);
    EXPECT_EQ(static_cast<int>(AdsResult::Skipped), 1);
    EXPECT_EQ(static_cast<int>(AdsResult::Finished), 2);
    EXPECT_EQ(static_cast<int>(BannerAnchor::Center), 6);
}

// No engine harness is built here, so these calls have to work with no runner and no SDK
// installed.
TEST(AdmobAdsNetworkEmpty, NeverLoadsNeverShowsAndNeverCallsBack) {
    AdmobAdsNetworkEmpty network;
    int calls = 0;
    // The initialize callback and the five show callbacks share one counter, so a single zero
    // covers them all.
    auto count = [&](AdsResult) { ++calls; };
    network.Initialize([&](bool) { ++calls; });
    network.LoadInterstitial();
    network.LoadReward();
    network.LoadAppOpen();
    network.ShowInterstitial(count, true);
    network.ShowReward(count);
    network.ShowAppOpen(count);
    network.ShowBanner(count);
    network.ShowRectBanner(count);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(network.IsInitialized());
    EXPECT_FALSE(network.IsInterstitialLoaded(true));
    EXPECT_FALSE(network.IsInterstitialLoadable());
    EXPECT_FALSE(network.IsRewardLoaded(true));
    EXPECT_FALSE(network.IsRewardLoadable());
    EXPECT_FALSE(network.IsAppOpenLoaded());
    EXPECT_FALSE(network.IsBannerLoaded());
    EXPECT_FALSE(network.IsRectBannerLoaded());
}

// The results are read straight after the calls with no frame run in between, so the callbacks
// must have run inside the Show calls.
TEST(AppLovinAdsNetwork, AnswersAtOnceWithFixedResultsAndNeverLoads) {
    AppLovinAdsNetwork network("i", "r", "b", "", {});
    std::vector<AdsResult> got;
    auto record = [&](AdsResult result) { got.push_back(result); };
    network.LoadInterstitial();
    network.LoadReward();
    network.ShowInterstitial(record, true);
    network.ShowReward(record);
    network.ShowBanner(record);
    // In call order: the interstitial reports Finished although nothing was loaded, then the
    // rewarded ad and the banner report Failed.
    EXPECT_EQ(got, (std::vector{AdsResult::Finished, AdsResult::Failed, AdsResult::Failed}));
    // No callback is no failure.
    network.ShowInterstitial({}, false);
    // An empty callback has to be skipped, not invoked; the test gets past these calls only if
    // each returns normally.
    network.ShowReward({});
    network.ShowBanner({});
    EXPECT_FALSE(network.IsInterstitialLoaded(true));
    EXPECT_FALSE(network.IsInterstitialLoadable());
    EXPECT_FALSE(network.IsRewardLoaded(false));
    EXPECT_FALSE(network.IsBannerLoaded());
    EXPECT_EQ(network.interstitialIdValue(), "i");
    EXPECT_EQ(network.bannerIdValue(), "b");
}

}  // namespace
