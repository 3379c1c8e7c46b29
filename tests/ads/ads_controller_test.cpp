// The controller's full-screen paths on the virtual clock, over a scripted primary network: the
// interstitial gap chosen from the remote times and the saved impressions, the networks' order
// under each memory state, the bracket that takes the screen's other ads down around a
// full-screen ad, and the rewarded gate.

#include "ads/ads_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/scripted_full_screen_network.h"
#include "remote/remote_config_test_loader.h"
#include "support/engine_fixture.h"
#include "world/memory_advisor.h"

namespace {

using Halvane::Ads::AdsController;
using Network = AdsController::AdNetworkType;
using State = Halvane::Quality::MemoryAdvisor::MemoryState;

class AdsControllerTest : public testing_support::EngineTest {
  protected:
    // The controller after remote configuration arrived with `values`, `impressions` counted in
    // earlier runs, its primary network scripted.
    AdsController& Start(std::map<std::string, Halvane::RemoteData::RemoteConfigValue> values,
                         int impressions = 0) {
        // Each run selects its loader afresh (a restart makes a new run).
        selection.reset();
        selection.emplace();
        runtime().preferences().SetInt("totalAdImp", impressions);
        AdsController& controller = *AdsController::Instance();
        selection->loader().values = std::move(values);
        selection->loader().Report(true, 1);
        auto scripted = std::make_unique<ads_testing::ScriptedFullScreenNetwork>();
        network = scripted.get();
        controller.UseNetworks(std::move(scripted), nullptr);
        return controller;
    }
    void SetMemory(State state) {
        Halvane::Quality::MemoryAdvisor::Instance()->memoryState = state;
    }
    double Now() { return runtime().time().unscaledTime(); }

    std::optional<testing_support::HandLoaderSelection> selection;
    ads_testing::ScriptedFullScreenNetwork* network = nullptr;
};

// Remote times × saved impressions → the gap, and the whole seconds at which an interstitial
// asked for every second (each closed at once) comes on screen in the first minute.
TEST_F(AdsControllerTest, TheGapFromTheRemoteTimesAndTheImpressionsPacesTheInterstitials) {
    struct Case {
        const char* times;
        std::int64_t threshold;
        int impressions;
        float gap;
        std::vector<int> shownAt;
    };
    const std::vector<int> every10 = {1, 12, 23, 34, 45, 56};
    const std::vector<int> every45 = {1, 47};
    // The creation reads the built-in "10,45" with a threshold of 7 first, so a value refused
    // later keeps what that gave: 10 s with few impressions, 45 s with many.
    const Case cases[] = {
        {"10,45", 7, 7, 10, every10},
        {"10,45", 7, 8, 45, every45},
        {" 10 , 45 ", 7, 0, 10, every10},
        {"3,45", 7, 0, 3, {1, 5, 9, 13, 17, 21, 25, 29, 33, 37, 41, 45, 49, 53, 57}},
        {"10", 7, 8, 45, every45},
        {"10,45,90", 7, 8, 45, every45},
        {"", 7, 8, 45, every45},
        {"10,x", 7, 8, 45, every45},
        {"10,x", 7, 7, 10, every10},
        {"3,99999999999", 7, 8, 45, every45},
        {"1.5,3", 7, 0, 10, every10},
        // A negative gap is no gap: one a second.
        {"-5,45", 7, 0, -5, {}},
    };
    for (const auto& c : cases) {
        Restart();
        AdsController& controller =
            Start({{"IntAdTimes", std::string(c.times)}, {"DecInterstImpAfter", c.threshold}},
                  c.impressions);
        network->closeAtOnce = true;
        EXPECT_EQ(controller.InterstitialAdsTime, c.gap) << c.times;
        std::vector<int> shownAt;
        int asked = 0;
        while (Now() < 60) {
            Frame();
            if (Now() >= asked + 1) {
                ++asked;
                controller.ShowInterstitial(nullptr, true);
            }
        }
        for (const auto& ad : network->shown)
            shownAt.push_back(static_cast<int>(std::floor(ad.at)));
        if (c.gap < 0) {
            EXPECT_EQ(shownAt.size(), 59u) << c.times;
        } else {
            EXPECT_EQ(shownAt, c.shownAt) << c.times;
        }
    }
}

// Each memory state and each first network: whether the primary network shows, what loads,
// and which network the next request tries first.
TEST_F(AdsControllerTest, ThePrimaryNetworkServesUnlessMemoryIsCritical) {
    struct Case {
        const char* name;
        State memory;
        bool loaded;
        Network show;
        Network first;
        bool shows;
        int loads;
        std::int32_t nextFirst;
    };
    const Case cases[] = {
        {"ok", State::OK, true, Network::ShowAllAvailableNetworks,
         Network::ShowAllAvailableNetworks, true, 0, 1},
        {"approaching", State::ApproachingLimit, true, Network::ShowAllAvailableNetworks,
         Network::ShowAllAvailableNetworks, true, 0, 1},
        {"critical", State::Critical, true, Network::ShowAllAvailableNetworks,
         Network::ShowAllAvailableNetworks, false, 0, 0},
        {"ok, none loaded", State::OK, false, Network::ShowAllAvailableNetworks,
         Network::ShowAllAvailableNetworks, false, 1, 0},
        {"critical, none loaded", State::Critical, false, Network::ShowAllAvailableNetworks,
         Network::ShowAllAvailableNetworks, false, 0, 0},
        {"secondary first, only the primary filled", State::OK, true,
         Network::ShowAllAvailableNetworks, Network::AppLovin, true, 0, 1},
        {"secondary only", State::OK, true, Network::AppLovin, Network::ShowAllAvailableNetworks,
         false, 0, 0},
    };
    for (const auto& c : cases) {
        Restart();
        AdsController& controller = Start({});
        SetMemory(c.memory);
        network->interstitialLoaded = c.loaded;
        std::vector<AdsResult> results;
        controller.ShowInterstitial([&](AdsResult r) { results.push_back(r); }, true, c.show,
                                    c.first);
        Run(0.5);
        EXPECT_EQ(network->shown.size(), c.shows ? 1u : 0u) << c.name;
        EXPECT_EQ(results, c.shows ? std::vector<AdsResult>{} : std::vector{AdsResult::Failed})
            << c.name;
        EXPECT_EQ(network->interstitialLoads, c.loads) << c.name;
        EXPECT_EQ(controller.interstitialPeriority, c.nextFirst) << c.name;
    }
}

// With HideBannersOnFullScreenAd -1 the banners go down and the listeners are told at the
// decision; after the close the banner request is renewed at 5.9 s and the listeners told at
// 6.3 s. With any other value nothing is taken down.
// Every full-screen format, whether it closes or cannot be shown: the banners are down before
// the ad comes on screen, and the request and the listeners come back after it, so that neither
// the banners nor the app-open trigger stay held for an ad that is gone. With hiding off the
// banners stay.
TEST_F(AdsControllerTest, AFullScreenAdTakesTheScreensOtherAdsDownAndBringsThemBack) {
    struct Case {
        const char* format;
        std::int64_t hide;
        std::vector<AdsResult> reported;  // what the network tells, in order
    };
    const Case cases[] = {
        {"interstitial", -1, {AdsResult::Finished}},
        {"interstitial", 2, {AdsResult::Finished}},
        {"rewarded", -1, {AdsResult::Finished}},
        {"appOpen", -1, {AdsResult::Skipped, AdsResult::Finished}},
        {"appOpen", -1, {AdsResult::Failed}},
    };
    for (const Case& c : cases) {
        const std::string format = c.format;
        SCOPED_TRACE(format + " " + std::to_string(c.hide) + " ending " +
                     std::to_string(static_cast<int>(c.reported.back())));
        Restart();
        AdsController& controller = Start({{"HideBannersOnFullScreenAd", c.hide}});
        network->appOpenLoaded = true;
        controller.ShowBanner(true);
        Run(6);
        ASSERT_TRUE(controller.doesShowBanner);
        std::vector<std::pair<double, bool>> told;
        int key = 0;
        AdsController::AddTempAdListener(&key, [&](bool show) { told.emplace_back(Now(), show); });
        const int hidesBefore = network->bannerHides;
        if (format == "interstitial") controller.ShowInterstitial(nullptr, true);
        if (format == "rewarded") controller.ShowRewardAd(nullptr, false);
        if (format == "appOpen") controller.ShowAppOpen();
        Run(1);
        ASSERT_EQ(network->shown.size(), 1u);
        EXPECT_EQ(network->shown[0].bannerHidesBefore - hidesBefore, c.hide == -1 ? 1 : 0)
            << "down before the ad is on screen";
        for (const AdsResult result : c.reported) network->Close(result);
        EXPECT_FALSE(controller.IsFullScreenAdUp());
        const double closed = Now();
        Run(5.8);
        const float requestBefore = controller.showBannerRequestTime;
        Run(0.25);
        const float requestAfter = controller.showBannerRequestTime;
        Run(1);
        AdsController::RemoveTempAdListener(&key);
        EXPECT_FALSE(controller.WasDisplayingAd()) << "the app-open trigger is free again";
        if (c.hide == -1) {
            EXPECT_EQ(requestBefore, -1.0f);
            EXPECT_NEAR(requestAfter, closed + 5.9, 0.1);
            ASSERT_EQ(told.size(), 3u);
            EXPECT_TRUE(told[0].second) << "a new listener learns the state at once";
            EXPECT_FALSE(told[1].second);
            EXPECT_TRUE(told[2].second);
            EXPECT_NEAR(told[2].first, closed + 6.3, 0.1);
        } else {
            EXPECT_GT(requestBefore, -1.0f) << "the banner request stays";
            ASSERT_EQ(told.size(), 1u);
        }
    }
}

// A network that reports twice reaches the caller once; a second request while the first ad is
// up is refused and shows nothing.
TEST_F(AdsControllerTest, OneResultReachesTheCallerAndNoSecondAdStartsOverTheFirst) {
    AdsController& controller = Start({});
    std::vector<AdsResult> first, second, rewarded;
    controller.ShowInterstitial([&](AdsResult r) { first.push_back(r); }, false);
    Run(0.5);
    controller.ShowInterstitial([&](AdsResult r) { second.push_back(r); }, false);
    controller.ShowRewardAd([&](AdsResult r) { rewarded.push_back(r); }, false);
    Run(0.5);
    EXPECT_EQ(network->shown.size(), 1u);
    EXPECT_EQ(second, std::vector{AdsResult::Failed});
    EXPECT_EQ(rewarded, std::vector{AdsResult::Failed});
    network->Close(AdsResult::Finished);
    network->Close(AdsResult::Failed);
    EXPECT_EQ(first, std::vector{AdsResult::Finished});
}

// The app's return from under an interstitial ends it on screen; its result, reported only after
// the next ad was decided, leaves that one holding the screen.
TEST_F(AdsControllerTest, ALateResultOfAnAdAlreadyGoneDoesNotEndTheNextOne) {
    AdsController& controller = Start({});
    controller.ShowInterstitial(nullptr, false);
    Run(0.5);
    runtime().SetAppPaused(true);
    Run(4);
    runtime().SetAppPaused(false);
    ASSERT_FALSE(controller.IsFullScreenAdUp());
    controller.ShowRewardAd(nullptr, false);
    Run(0.5);
    ASSERT_EQ(network->shown.size(), 2u);
    ASSERT_TRUE(controller.IsFullScreenAdUp());
    network->shown[0].callback(AdsResult::Finished);
    EXPECT_TRUE(controller.IsFullScreenAdUp()) << "the rewarded ad is still on screen";
    network->shown[1].callback(AdsResult::Finished);
    EXPECT_FALSE(controller.IsFullScreenAdUp());
}

// The player leaves the app while a rewarded ad holds it in the background and comes back
// before the ad closes: the ad is still on top, and only its own close returns to the game.
TEST_F(AdsControllerTest, AReturnToTheAppUnderAnAdThatIsStillUpLeavesItOnScreen) {
    AdsController& controller = Start({});
    controller.ShowRewardAd(nullptr, false);
    Run(0.5);
    runtime().SetAppPaused(true);  // the ad
    Run(2);
    runtime().SetAppPaused(true);  // the player leaves
    Run(5);
    runtime().SetAppPaused(false);  // and comes back
    EXPECT_TRUE(controller.IsFullScreenAdUp());
    EXPECT_TRUE(controller.IsAdOnScreen());
    network->Close(AdsResult::Finished);
    runtime().SetAppPaused(false);  // the ad closes
    EXPECT_FALSE(controller.IsFullScreenAdUp());
    EXPECT_FALSE(controller.IsAdOnScreen());
}

// The rewarded gate: a second request within RewardAdsTime answers nothing; an ads-free player
// still gets a rewarded ad that is loaded.
TEST_F(AdsControllerTest, RewardedAdsHaveTheirOwnGateAndOutliveTheAdsFreeSwitch) {
    AdsController& controller = Start({{"RewardAdsTime", 30.0}});
    std::vector<AdsResult> results;
    controller.ShowRewardAd([&](AdsResult r) { results.push_back(r); }, true);
    Run(0.5);
    network->Close(AdsResult::Finished);
    Run(1);
    controller.ShowRewardAd([&](AdsResult r) { results.push_back(r); }, true);
    Run(1);
    EXPECT_EQ(results, std::vector{AdsResult::Finished});
    EXPECT_EQ(network->shown.size(), 1u);
    controller.MakeAdsFree();
    Run(30);
    controller.ShowRewardAd([&](AdsResult r) { results.push_back(r); }, true);
    Run(0.5);
    EXPECT_EQ(network->shown.size(), 2u);
    std::vector<AdsResult> refused;
    controller.ShowInterstitial([&](AdsResult r) { refused.push_back(r); }, false);
    EXPECT_EQ(refused, std::vector{AdsResult::Failed}) << "interstitials are gone";
}

// Remote times that are not numbers keep the values in force, logged.
TEST_F(AdsControllerTest, RemoteTimesThatAreNotFiniteNumbersKeepTheirValues) {
    AdsController& controller =
        Start({{"RewardAdsTime", std::nan("")}, {"AdsFailCheckTime", 1e300}});
    EXPECT_EQ(controller.RewardAdsTime, 2.0f);
    EXPECT_EQ(controller.adsFailCheckDelay, 70.0f);
    EXPECT_EQ(log().Count(engine::LogLevel::Error, "RewardAdsTime"), 1);
    EXPECT_EQ(log().Count(engine::LogLevel::Error, "AdsFailCheckTime"), 1);
}

}  // namespace
