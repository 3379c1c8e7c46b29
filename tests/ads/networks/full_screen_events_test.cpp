// The events of interstitial, rewarded and app-open ads as the SDK raises them, in order, out of
// order, twice and after the network is gone: each display's result reaches its caller once, one
// frame after the SDK's event, and an impression is counted once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/networks/network_fixture.h"

namespace {

using ads_testing::AdmobAdsNetwork;
using ads_testing::NetworkTest;
using ads_testing::Results;
using Halvane::Ads::AdType;

class FullScreen : public NetworkTest {
  protected:
    FullScreen() {
        // The hook is static and captures this fixture, so each new fixture has to set it again.
        // It is in place before the network starts, so no impression can come too early to be
        // counted.
        AdmobAdsNetwork::saveImpression = [this] { ++impressions; };
        MakeStarted();
    }
    ads_testing::FakeInterstitial& LoadedInterstitial() {
        network->LoadInterstitial();
        Settle();
        // Refers to the ad and not to the vector's slot, so it still names this ad after a reload
        // has appended another.
        return *sdk.interstitials.back();
    }
    ads_testing::FakeRewarded& LoadedReward() {
        network->LoadReward();
        Settle();
        return *sdk.rewarded.back();
    }

    int impressions = 0;
    Results results;
};

TEST_F(FullScreen, AShowWithNothingLoadedFailsAtOnce) {
    network->ShowInterstitial(results.Callback(), true);
    network->ShowReward(results.Callback());
    network->ShowAppOpen(results.Callback());
    EXPECT_EQ(results.got, (std::vector{AdsResult::Failed, AdsResult::Failed, AdsResult::Failed}));
    // The three answers came within the calls; settling must not bring a second one.
    Settle();
    EXPECT_EQ(results.got.size(), 3u);
}

TEST_F(FullScreen, AnInterstitialFinishesAFrameAfterItClosesOnceTheReloadIsAsked) {
    auto& ad = LoadedInterstitial();
    std::size_t callsAtResult = 0;
    network->ShowInterstitial(
        [&](AdsResult result) {
            results.got.push_back(result);
            // The number of calls recorded when the result arrives. The entry at this number minus
            // one is then the last call made before the result, and it must be the reload.
            callsAtResult = sdk.calls.size();
        },
        true);
    EXPECT_EQ(ad.shows, 1);
    ad.Open();
    // A repeated opened event must not count a second impression.
    ad.Open();
    Frame();
    EXPECT_EQ(impressions, 1);
    EXPECT_TRUE(results.got.empty());
    ad.Close();
    EXPECT_TRUE(results.got.empty());  // never inside the SDK's own event
    Settle();
    EXPECT_EQ(results.got, std::vector{AdsResult::Finished});
    EXPECT_EQ(sdk.calls[callsAtResult - 1], "LoadInterstitial int");
    ad.Close();
    Settle();
    EXPECT_EQ(results.got.size(), 1u);
    EXPECT_EQ(impressions, 1);
    // The first load and one reload. The second close must not ask for a third.
    EXPECT_EQ(Calls("LoadInterstitial").size(), 2u);
}

TEST_F(FullScreen, AnInterstitialClosedWithoutReloadLeavesNothingLoaded) {
    auto& ad = LoadedInterstitial();
    network->ShowInterstitial(results.Callback(), false);
    ad.Close();
    Settle();
    EXPECT_EQ(results.got, std::vector{AdsResult::Finished});
    EXPECT_FALSE(network->IsInterstitialLoaded(false));
    // Only the load made by the test: neither the close nor the query with false has asked for
    // another.
    EXPECT_EQ(Calls("LoadInterstitial").size(), 1u);
}

// Answered when it fails, not held for a later load's failure: a later load that fills would
// leave its caller waiting for ever.
TEST_F(FullScreen, AnInterstitialThatFailsToPresentIsAnsweredOnceAtItsFailure) {
    auto& ad = LoadedInterstitial();
    network->ShowInterstitial(results.Callback(), false);
    ad.FailToPresent();
    EXPECT_TRUE(results.got.empty()) << "not inside the SDK's call";
    Settle();
    EXPECT_EQ(results.got, std::vector{AdsResult::Failed});
    EXPECT_FALSE(network->IsInterstitialLoaded(false));
    // Set after the first ad has filled, so only the next load is refused.
    sdk.noFill.insert("int");
    network->LoadInterstitial();
    Settle();
    // If the failed show had kept its callback, this load failure would have added a second
    // Failed.
    EXPECT_EQ(results.got, std::vector{AdsResult::Failed}) << "the load failure tells nobody again";
    EXPECT_EQ(ErrorLines("aaa Admob inters OnAdailedToLoad_ 3 _ No fill"), 1);
}

// As an interstitial: a rewarded ad that cannot be shown is answered Failed, once, a frame
// later, instead of holding its caller for a reward that never comes.
TEST_F(FullScreen, ARewardThatFailsToPresentIsAnsweredOnceAtItsFailure) {
    auto& ad = LoadedReward();
    network->ShowReward(results.Callback());
    ad.FailToPresent();
    EXPECT_TRUE(results.got.empty()) << "not inside the SDK's call";
    // The ad is dropped inside the event, before the caller has its answer. A closed ad, by
    // contrast, still counts as loaded until the next frame.
    EXPECT_FALSE(network->IsRewardLoaded(false));
    Settle();
    EXPECT_EQ(results.got, std::vector{AdsResult::Failed});
    ad.FailToPresent();
    // Neither a second failure nor a late reward may reach a caller who has already been told
    // Failed.
    ad.Earn();
    Settle();
    EXPECT_EQ(results.got, std::vector{AdsResult::Failed}) << "told once";
}

TEST_F(FullScreen, ALoadIsNotAskedForTwice) {
    network->LoadInterstitial();
    network->LoadInterstitial();
    network->LoadReward();
    network->LoadReward();
    Settle();
    // The repeats above came while the loads were pending; these come when both ads are ready. Six
    // requests must leave two loads on record.
    network->LoadInterstitial();
    network->LoadReward();
    Settle();
    EXPECT_EQ(Calls("Load"),
              (std::vector<std::string>{"LoadInterstitial int", "LoadRewarded rew"}));
}

TEST_F(FullScreen, ARewardFinishesWhenEarnedAndAClosedAdIsGoneAFrameLater) {
    auto& ad = LoadedReward();
    network->ShowReward(results.Callback());
    ad.Earn();
    // Checked with no frame in between: the reward is passed on inside the SDK's call, unlike the
    // results of closing or failing.
    EXPECT_EQ(results.got, std::vector{AdsResult::Finished});
    ad.Close();
    // Still true although the fake's CanShowAd has been false since the show, so this check goes
    // by the ad being held. The close lets go of it on the next frame.
    EXPECT_TRUE(network->IsRewardLoaded(false));
    Frame();
    EXPECT_FALSE(network->IsRewardLoaded(false));
    EXPECT_EQ(ErrorLines("aaa coins,10"), 1);
    Settle();
    EXPECT_EQ(results.got.size(), 1u);
    // The controller reloads rewarded ads itself.
    EXPECT_EQ(Calls("LoadRewarded").size(), 1u);
}

TEST_F(FullScreen, ARewardClosedUnearnedIsNotAnsweredAndItsCallbackWaitsForTheReward) {
    auto& ad = LoadedReward();
    Results first;
    network->ShowReward(first.Callback());
    ad.Close();
    Settle();
    EXPECT_TRUE(first.got.empty());
    network->ShowReward(results.Callback());
    // The closed ad is gone, so this show fails at once. Its callback must not replace the first
    // one, which is still waiting for its reward.
    EXPECT_EQ(results.got, std::vector{AdsResult::Failed});
    // The SDK may grant the reward after the close.
    ad.Earn();
    EXPECT_EQ(first.got, std::vector{AdsResult::Finished});
    EXPECT_EQ(results.got.size(), 1u);
}

TEST_F(FullScreen, EventsAfterTheNetworkIsGoneDoNothing) {
    auto& interstitial = LoadedInterstitial();
    auto& reward = LoadedReward();
    network->ShowInterstitial(results.Callback(), true);
    network->ShowReward(results.Callback());
    // The events are raised while the ads are on screen, then handled after the network went.
    interstitial.Open();
    interstitial.Close();
    // Covers both orders: the open and the close were raised while the network lived and wait to
    // be handled, while the events below are raised with nothing left to receive them. The ads
    // themselves survive because the fake SDK holds them too.
    network.reset();
    interstitial.Paid(5);
    reward.Earn();
    reward.Close();
    Settle();
    EXPECT_TRUE(results.got.empty());
    // The open was raised before the network went, but its impression is dropped as well.
    EXPECT_EQ(impressions, 0);
    EXPECT_TRUE(interstitial.destroyed);
    EXPECT_TRUE(reward.destroyed);
}

// Does not start the network itself, because the start-up test has to begin before the SDK is up.
class AppOpen : public NetworkTest {
  protected:
    Results results;
};

TEST_F(AppOpen, StartUpIsAskedAgainEveryTwoSecondsUntilTheSdkIsUp) {
    Make();
    network->InitializeAppOpen();
    // Long enough for three tries, at 2, 4 and 6 seconds. They may not load anything yet, and
    // together they may call the SDK's Initialize only once.
    Run(6.5);
    EXPECT_TRUE(Calls("LoadAppOpen").empty());
    EXPECT_EQ(Calls("Initialize").size(), 1u);
    // Delivers the held completion without letting time pass, so the load still has to wait for
    // the next try, which falls within the 2.5 seconds below.
    sdk.Deliver();  // the SDK comes up
    Run(2.5);
    EXPECT_EQ(Calls("LoadAppOpen"), std::vector<std::string>{"LoadAppOpen open"});
    Settle();
    ASSERT_EQ(sdk.appOpens.size(), 1u);
    EXPECT_EQ(sdk.appOpens[0]->shows, 1);  // shown as soon as it loaded
    EXPECT_FALSE(network->IsAppOpenAvailable());
    Run(1.1);
    // Turns true again a little over a second after the show, though no close was raised.
    EXPECT_TRUE(network->IsAppOpenAvailable());
}

TEST_F(AppOpen, TheHeldCallbackHearsTheAdComeOnScreenAndGo) {
    MakeStarted();
    network->LoadAppOpen();
    Settle();
    auto& ad = *sdk.appOpens.back();
    EXPECT_TRUE(network->IsAppOpenLoaded());
    network->ShowAppOpen(results.Callback());
    ad.Open();
    ad.Open();
    Frame();
    // For an app-open ad Skipped means that it came on screen and Finished that it went. The
    // doubled event gives one answer.
    EXPECT_EQ(results.got, std::vector{AdsResult::Skipped});
    EXPECT_FALSE(network->IsAppOpenLoaded());
    Results second;
    network->ShowAppOpen(second.Callback());
    // The failed show is answered at once and its callback is not kept: the close below is still
    // reported to the first caller.
    EXPECT_EQ(second.got, std::vector{AdsResult::Failed});
    ad.Close();
    ad.Close();
    Settle();
    EXPECT_EQ(results.got, (std::vector{AdsResult::Skipped, AdsResult::Finished}));

    // The callback stays held and hears the ad the network shows by itself after the next load.
    network->LoadAppOpen();
    Settle();
    sdk.appOpens.back()->Open();
    Frame();
    EXPECT_EQ(results.got.back(), AdsResult::Skipped);
    // Skipped and Finished from the first ad, then Skipped from the second, all through the one
    // callback.
    EXPECT_EQ(results.got.size(), 3u);
}

TEST_F(AppOpen, AnExpiredAdFailsToPresentIsReleasedAndAShowThenFails) {
    MakeStarted();
    network->LoadAppOpen();
    Settle();
    auto& ad = *sdk.appOpens.back();
    network->ShowAppOpen(results.Callback());
    ad.FailToPresent();
    // The repeat must add neither a second answer nor a second log line.
    ad.FailToPresent();
    Settle();
    // Failed: a Skipped would tell the holder the ad is on screen, awaiting a dismissal that
    // never comes.
    EXPECT_EQ(results.got, std::vector{AdsResult::Failed});
    EXPECT_EQ(ErrorLines("aaa Failed to present the openapp ad (reason: no window)"), 1);
    EXPECT_FALSE(network->IsAppOpenLoaded());
    network->ShowAppOpen(results.Callback());
    EXPECT_EQ(results.got.back(), AdsResult::Failed);
}

TEST_F(AppOpen, ALoadFailureIsLoggedOnceAndNotRetried) {
    MakeStarted();
    sdk.noFill.insert("open");
    network->LoadAppOpen();
    Settle(6);
    EXPECT_EQ(ErrorLines("aaaFailed to load the ad. AppOpen No fill"), 1);
    EXPECT_EQ(Calls("LoadAppOpen").size(), 1u);
    EXPECT_FALSE(network->IsAppOpenLoaded());
}

TEST_F(AppOpen, TeardownReleasesTheOtherAdsAndKeepsALoadedAppOpenAd) {
    MakeStarted();
    network->LoadInterstitial();
    network->LoadReward();
    network->InitializeBanner();
    network->LoadAppOpen();
    Settle();
    // Stops the test here if the ad did not load, since the check that it outlives the teardown
    // would then mean nothing.
    ASSERT_TRUE(network->IsAppOpenLoaded());
    network->DestroyAll();
    // There is no Settle after DestroyAll, so the ads must be released within the call.
    EXPECT_TRUE(sdk.interstitials.back()->destroyed);
    EXPECT_TRUE(sdk.rewarded.back()->destroyed);
    EXPECT_TRUE(sdk.banners.back()->destroyed);
    EXPECT_FALSE(network->IsInterstitialLoaded(false));
    EXPECT_FALSE(network->IsRewardLoaded(false));
    EXPECT_TRUE(network->IsAppOpenLoaded());
    EXPECT_FALSE(sdk.appOpens.back()->destroyed);
}

// The format picks the branch that loads the ad and labels a failure; the type is what the
// listener must receive.
struct PaidCase {
    const char* format;
    AdType type;
};

TEST(PaidEvents, CarryTheFormatAndTheValues) {
    const PaidCase cases[] = {{"interstitial", AdType::Interstitial},
                              {"rewarded", AdType::Rewarded},
                              {"app-open", AdType::OpenApp},
                              {"rectangle", AdType::ReactBanner}};
    for (const auto& c : cases) {
        // A new harness for each format, so that no ad or queued event carries over from the one
        // before.
        ads_testing::NetworkHarness run;
        std::vector<std::pair<std::int64_t, AdType>> paid;
        std::string currency;
        // Static, and it captures this round's locals, so it is set anew in each round.
        AdmobAdsNetwork::paidEventListener = [&](const ads_sdk::AdValue& value, AdType type) {
            paid.emplace_back(value.valueMicros, type);
            currency = value.currencyCode;
        };
        auto& network = run.MakeStarted();
        const std::string format = c.format;
        if (format == "interstitial") {
            network.LoadInterstitial();
            run.Settle();
            run.sdk.interstitials.back()->Paid(1234);
        } else if (format == "rewarded") {
            network.LoadReward();
            run.Settle();
            run.sdk.rewarded.back()->Paid(1234);
        } else if (format == "app-open") {
            network.LoadAppOpen();
            run.Settle();
            run.sdk.appOpens.back()->Paid(1234);
        } else {
            network.InitializeRectBanner(Halvane::Ads::AdNetworks::BannerAnchor::Center);
            run.Settle();
            // The banner fake has no Paid helper, so the value that the other formats get from
            // theirs is written out here.
            run.sdk.banners.back()->events.paid(
                ads_sdk::AdValue{1234, "USD", ads_sdk::AdValuePrecision::Precise});
        }
        EXPECT_TRUE(paid.empty()) << format << ": handled a frame later";
        run.Settle();
        // Exactly one entry, with the micros unchanged: 1234 goes in and 1234 comes out, next to
        // the type of the format.
        EXPECT_EQ(paid, (std::vector<std::pair<std::int64_t, AdType>>{{1234, c.type}})) << format;
        EXPECT_EQ(currency, "USD") << format;
    }
}

TEST(PaidEvents, TheTopBannersPaidEventsGoNowhere) {
    ads_testing::NetworkHarness run;
    int paid = 0;
    AdmobAdsNetwork::paidEventListener = [&](const ads_sdk::AdValue&, AdType) { ++paid; };
    auto& network = run.MakeStarted();
    network.InitializeBanner();
    run.Settle();
    // Calling an unset handler would throw, so the top banner must have one even though the
    // listener hears nothing.
    run.sdk.banners.back()->events.paid(ads_sdk::AdValue{});
    // Gives a report that comes a frame late the time to arrive, without which the zero below
    // would prove little.
    run.Settle();
    EXPECT_EQ(paid, 0);
}

}  // namespace
