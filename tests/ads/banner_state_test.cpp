// The banner's state machine on the virtual clock: shown once a request is 5 s old, taken down
// after 50 s and back about 10 s later, held down while a full-screen ad or the rectangle banner
// has the screen, and never shown while ads are removed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_controller.h"
#include "ads/banner_run.h"

namespace {

using Halvane::Ads::AdsController;
using Strings = std::vector<std::string>;

class BannerState : public ads_testing::BannerRun {
  protected:
    // Runs the frames up to `time` on the unscaled clock.
    void RunTo(double time) { Run(time - runtime().time().unscaledTime()); }
};

TEST_F(BannerState, ARequestWithdrawnWithinFiveSecondsNeverShows) {
    auto& controller = Controller();
    controller.ShowBanner(true);
    Run(4);
    controller.ShowBanner(false);
    Run(10);
    EXPECT_EQ(Calls(), Strings{});
    EXPECT_FALSE(controller.bannerToggled);
}

TEST_F(BannerState, TheBannerShowsFiveSecondsAfterTheFirstRequestAndIsRefreshedEvery50s) {
    auto& controller = Controller();
    Frame();
    const double first = runtime().time().unscaledTime();
    controller.ShowBanner(true);
    RunTo(first + 3);
    controller.ShowBanner(true);  // keeps the first request's time
    RunTo(first + 4.9);
    EXPECT_EQ(Calls(), Strings{});
    RunTo(first + 5.2);
    EXPECT_EQ(Calls(), Strings{"show"});
    EXPECT_TRUE(network->showing);
    // 50 s on the banner is taken down, and comes back 5.1 + 5 s later.
    RunTo(first + 55.0);
    EXPECT_TRUE(network->showing);
    RunTo(first + 55.4);
    EXPECT_EQ(Calls(), Strings{"hide"});
    RunTo(first + 65.2);
    EXPECT_EQ(Calls(), Strings{});
    RunTo(first + 65.6);
    EXPECT_EQ(Calls(), Strings{"show"});
}

TEST_F(BannerState, AFullScreenAdHoldsTheBannerDownUntilItHasGone) {
    auto& controller = Controller();
    controller.ShowBanner(true);
    controller.doesNotOtherAd = false;  // as the bracket around a full-screen ad leaves it
    Run(8);
    EXPECT_EQ(Calls(), Strings{});
    EXPECT_FALSE(network->showing);
    // Held down, the request was renewed as a refresh renews it; the renewed one shows.
    controller.doesNotOtherAd = true;
    Run(10.2);
    EXPECT_EQ(Calls(), Strings{"show"});
    // A banner already up when the ad comes is hidden by the bracket and stays down with it.
    controller.doesNotOtherAd = false;
    controller.HideAllBanners();
    controller.ShowBanner(false);
    Run(60);
    EXPECT_FALSE(network->showing);
}

TEST_F(BannerState, ABannerAskedForUnderAFullScreenAdComesUpOnlyOnceItHasClosed) {
    // The remote values leave banners on screen around full-screen ads: no bracket holds them.
    auto& controller = Controller();
    network->interstitialLoaded = true;
    controller.ShowInterstitial(nullptr, false);
    Run(0.2);
    ASSERT_EQ(Calls(), Strings{"interstitial"});
    ASSERT_TRUE(controller.doesNotOtherAd);
    // The next screen asks for its banner while the ad is still up.
    controller.ShowBanner(true);
    Run(8);
    EXPECT_FALSE(network->showing);
    EXPECT_EQ(Calls(), Strings{});
    ASSERT_TRUE(network->interstitialCallback);
    network->interstitialCallback(ads_testing::ScriptedBannerNetwork::AdsResult::Finished);
    // Held back, the request was renewed as a refresh renews it; the renewed one shows.
    Run(10.5);
    EXPECT_TRUE(network->showing);
    EXPECT_EQ(Calls(), Strings{"show"});
}

TEST_F(BannerState, NoBannerIsShownOrLeftUpWhileAdsAreRemoved) {
    auto& controller = Controller();
    controller.ShowBanner(true);
    Run(6);
    ASSERT_TRUE(network->showing);
    controller.MakeAdsFree();
    Frame();
    EXPECT_FALSE(network->showing);
    controller.ShowBanner(true);
    Run(60);
    EXPECT_FALSE(network->showing);
}

TEST_F(BannerState, WithoutFillTheRequestCountsAsAppliedAndIsTriedAgainAtTheRefresh) {
    auto& controller = Controller();
    network->bannerLoaded = false;
    controller.ShowBanner(true);
    Run(6);
    EXPECT_TRUE(controller.bannerToggled);
    EXPECT_EQ(Calls(), Strings{});
    network->bannerLoaded = true;
    Run(40);
    EXPECT_EQ(Calls(), Strings{});  // not before the refresh
    Run(25);
    EXPECT_EQ(Calls(), (Strings{"hide", "show"}));
}

TEST_F(BannerState, TappingTheBannerCountsAsAnAdOnScreenUntilItsPageCloses) {
    auto& controller = Controller();
    controller.ShowBanner(true);
    Run(6);
    ASSERT_TRUE(network->bannerCallback);
    network->bannerCallback(ads_testing::ScriptedBannerNetwork::AdsResult::Finished);
    EXPECT_TRUE(controller.WasDisplayingAd());
    network->bannerCallback(ads_testing::ScriptedBannerNetwork::AdsResult::Skipped);
    Run(3.2);
    EXPECT_FALSE(controller.WasDisplayingAd());
}

TEST_F(BannerState, ForcefullyHidingIsRefusedWhileBothBannersMayShow) {
    auto& controller = Controller();
    controller.ShowBanner(true);
    controller.showExtraBanner = true;
    controller.ForcefullyHideBanner();
    EXPECT_NE(controller.showBannerRequestTime, -1);
    EXPECT_EQ(Calls(), Strings{});
    controller.showExtraBanner = false;
    controller.ForcefullyHideBanner();
    EXPECT_EQ(controller.showBannerRequestTime, -1);
    EXPECT_EQ(Calls(), Strings{"hide"});
}

}  // namespace
