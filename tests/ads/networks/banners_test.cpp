// The top banner and the rectangle: a view is shown when asked, else hidden again when its ad
// loads; a tap through reports Finished and the page's close Skipped, once each; a view that was
// replaced speaks no more.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/networks/network_fixture.h"

namespace {

using ads_testing::NetworkTest;
using ads_testing::Results;
using Halvane::Ads::AdNetworks::AdmobBannerAd;
using Halvane::Ads::AdNetworks::BannerAnchor;

class Banners : public NetworkTest {
  protected:
    Results results;
};

TEST_F(Banners, AShowAskedBeforeTheAdLoadsLeavesTheLoadedViewVisible) {
    MakeStarted();
    network->InitializeBanner();
    network->ShowBanner(results.Callback());
    // The view can be reached before it loads, because the fake stores a banner when it is created
    // and holds back only the load's result.
    auto& view = *sdk.banners.back();
    EXPECT_FALSE(view.visible);
    Settle();
    EXPECT_TRUE(view.visible);
    EXPECT_TRUE(network->IsBannerLoaded());
    EXPECT_TRUE(network->IsBannerShowing());
    EXPECT_TRUE(results.got.empty());
}

// The fake makes a filled view visible before it raises loaded, unless a hide came in while the
// load was pending. A view that is still invisible after Settle has therefore been hidden by the
// network.
TEST_F(Banners, AViewNobodyAskedToShowIsHiddenAndShowsAtOnceWhenAsked) {
    MakeStarted();
    network->InitializeBanner();
    Settle();
    auto& view = *sdk.banners.back();
    EXPECT_FALSE(view.visible);
    EXPECT_FALSE(network->IsBannerShowing());
    // The callback may be empty: the show has to take effect with nobody to tell.
    network->ShowBanner({});
    EXPECT_TRUE(view.visible);
    EXPECT_TRUE(network->IsBannerShowing());
    network->HideBanner();
    EXPECT_FALSE(view.visible);
    EXPECT_FALSE(network->IsBannerShowing());
}

TEST_F(Banners, ATapThroughFinishesAndTheCloseThatFollowsFindsNoCallback) {
    MakeStarted();
    network->InitializeBanner();
    Settle();
    network->ShowBanner(results.Callback());
    auto& view = *sdk.banners.back();
    view.events.opened();
    // Both taps are raised before anything settles. The first uses up the callback, so the second
    // tap and the close add nothing and the list holds one Finished.
    view.events.opened();
    view.events.closed();
    Settle();
    EXPECT_EQ(results.got, std::vector{AdsResult::Finished});
}

TEST_F(Banners, BeforeTheSdkIsUpABannerShowIsSkippedAndStartUpNudged) {
    Make();
    network->ShowBanner(results.Callback());
    network->ShowRectBanner(results.Callback());
    // Read before Settle, so each show must give its answer within its own call and may not wait
    // for start-up.
    EXPECT_EQ(results.got, (std::vector{AdsResult::Skipped, AdsResult::Skipped}));
    EXPECT_FALSE(network->IsBannerLoaded());
    EXPECT_TRUE(Calls("CreateBanner").empty());
    Settle();
    // Now the show that finds no banner object makes it.
    network->ShowBanner(results.Callback());
    // The third answer also comes within the call: two from before start-up and one from this
    // show.
    EXPECT_EQ(results.got.size(), 3u);
    EXPECT_EQ(Calls("CreateBanner"), std::vector<std::string>{"CreateBanner ban"});
}

TEST_F(Banners, TheRectangleWaitsForStartUpAndKeepsItsFirstPlace) {
    Make();
    network->InitializeRectBanner(10, 20);
    EXPECT_TRUE(Calls("CreateBanner").empty());
    Settle();
    // Settle brings the SDK up, but the request made before that still waits for its next try, so
    // time has to pass before the view is created.
    Run(2.5);
    EXPECT_EQ(Calls("CreateBanner"), std::vector<std::string>{"CreateBanner rect"});
    Settle();
    EXPECT_TRUE(network->IsRectBannerLoaded());
    network->ShowRectBanner(results.Callback());
    EXPECT_TRUE(network->IsRectBannerShowing());
    network->HideRectBanner();
    EXPECT_FALSE(network->IsRectBannerShowing());
    // A second call re-creates the view of the object it has.
    network->InitializeRectBanner(BannerAnchor::Bottom);
    EXPECT_EQ(Calls("CreateBanner").size(), 2u);
    // The front entry is the first view. Re-creating must destroy it, or two rectangles would
    // exist at once.
    EXPECT_TRUE(sdk.banners.front()->destroyed);
}

TEST_F(Banners, EventsOfAReplacedViewAreNotActedOn) {
    MakeStarted();
    network->InitializeBanner();
    // Copies the shared pointer. A reference to the vector's element could dangle when the second
    // InitializeBanner appends to the vector.
    auto first = sdk.banners.back();
    network->InitializeBanner();
    network->ShowBanner(results.Callback());
    // The first view's load had been raised before it was replaced, and its tap comes late.
    first->events.loaded();
    // Raised by hand because the fake drops a queued load once its view is destroyed. The callback
    // now belongs to the second view, so a tap on the first must not use it up.
    first->events.opened();
    Settle();
    EXPECT_TRUE(results.got.empty());
    EXPECT_TRUE(first->destroyed);
    EXPECT_TRUE(sdk.banners.back()->visible);
}

TEST_F(Banners, ABannerOfItsOwnFallsBackThroughItsFloorsAndStartsTheSdkItself) {
    Make();
    Settle();
    sdk.calls.clear();
    // Only the first two units are refused, so the chain runs b_hf, b_mf, b: three views created,
    // two failures logged, and the last one fills.
    sdk.noFill = {"b_hf", "b_mf"};
    int paid = 0;
    AdmobBannerAd banner(ads_sdk::kMediumRectangle, "b", "b_hf", "b_mf", true, false, true, 0,
                         BannerAnchor::Center, [&](const ads_sdk::AdValue&) { ++paid; });
    banner.InitializeBanner();
    Settle();
    EXPECT_EQ(
        Calls("CreateBanner"),
        (std::vector<std::string>{"CreateBanner b_hf", "CreateBanner b_mf", "CreateBanner b"}));
    // A floor that failed has its id blanked.
    EXPECT_EQ(banner.bannerIdHf(), "");
    EXPECT_EQ(banner.bannerIdMf(), "");
    EXPECT_TRUE(banner.IsInitialized());
    EXPECT_TRUE(banner.IsBannerLoaded());
    // The 3, the message and the domain come from the error that the fake's banner load builds.
    EXPECT_EQ(ErrorLines("aaaMobBanner failed to load_3_No fill_test"), 2);
    EXPECT_EQ(ErrorLines("aaaMobBanner Hf fail"), 1);
    EXPECT_EQ(ErrorLines("aaaMobBanner Mf fail"), 1);
    sdk.banners.back()->events.paid(ads_sdk::AdValue{});
    Settle();
    EXPECT_EQ(paid, 1);
    banner.DestroyAll();
    EXPECT_TRUE(sdk.banners.back()->destroyed);
    EXPECT_FALSE(banner.IsBannerLoaded());
}

}  // namespace
