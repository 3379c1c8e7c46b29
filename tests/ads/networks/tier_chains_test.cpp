// The price-tier chains of interstitial, rewarded and banner ads: which ad units are asked for, in
// which order, for each country tier, with and without the high floors first, as units fill or not.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ads/networks/network_fixture.h"
#include "remote/remote_config_test_loader.h"

namespace {

using ads_testing::NetworkHarness;
using ads_testing::Results;
using ads_testing::Units;

// One row of the chain table. It names tiers instead of unit ids, so the same rows serve
// interstitials, rewarded ads and banners.
struct ChainCase {
    std::string country;  // the SIM's: us is tier 1, de tier 2, zz and "" tier 0
    bool hfFirst;
    std::set<std::string> noFill;    // "hf", "mf", "normal"
    std::vector<std::string> loads;  // the tiers asked for, in order
    bool loaded;
};

// With the high floors first, the chain is hf, mf, normal whatever the country. Without it, the
// country picks the starting tier and a failure drops straight to normal: us goes from hf to
// normal and never asks for mf. The row for de with hf unfilled still loads mf at once, because de
// does not ask for hf.
const ChainCase kChains[] = {
    {"us", false, {}, {"hf"}, true},
    {"us", false, {"hf"}, {"hf", "normal"}, true},
    {"us", false, {"hf", "normal"}, {"hf", "normal"}, false},
    {"de", false, {}, {"mf"}, true},
    {"de", false, {"mf"}, {"mf", "normal"}, true},
    {"de", false, {"hf"}, {"mf"}, true},
    {"zz", false, {}, {"normal"}, true},
    {"", false, {"normal"}, {"normal"}, false},
    {"", true, {}, {"hf"}, true},
    {"", true, {"hf"}, {"hf", "mf"}, true},
    {"", true, {"hf", "mf"}, {"hf", "mf", "normal"}, true},
    {"de", true, {"hf", "mf", "normal"}, {"hf", "mf", "normal"}, false},
    {"us", true, {"hf"}, {"hf", "mf"}, true},
};

// The unit id of a tier for a format whose ids are `stem`, `stem`_hf and `stem`_mf.
std::string UnitOf(const std::string& stem, const std::string& tier) {
    return tier == "normal" ? stem : stem + "_" + tier;
}

// Names the row in a failure message, since all rows run inside one test. The second row reads:
// country 'us', hf first off, no fill: hf.
std::string Describe(const ChainCase& c) {
    std::string text =
        "country '" + c.country + "', hf first " + (c.hfFirst ? "on" : "off") + ", no fill:";
    for (const auto& tier : c.noFill) text += " " + tier;
    return text;
}

// Runs every case for one format: `load` starts the chain, `loaded` asks the result, and
// `prefix` is the SDK call that asks for a unit.
template <class Load, class Loaded>
void CheckChains(const std::string& stem, const std::string& prefix, Load load, Loaded loaded) {
    for (const auto& c : kChains) {
        // Each row needs its own network, because a floor that fails to fill stays dropped for as
        // long as the network lives.
        NetworkHarness run;
        Units units;
        units.hfFirst = c.hfFirst;
        auto& network = run.MakeStarted(units, c.country);
        for (const auto& tier : c.noFill) run.sdk.noFill.insert(UnitOf(stem, tier));
        load(network);
        // Each round delivers the SDK's answers and runs what they queued, so the default three
        // rounds are enough for the longest chain of three asks.
        run.Settle();
        std::vector<std::string> expected;
        for (const auto& tier : c.loads) expected.push_back(prefix + " " + UnitOf(stem, tier));
        // The space after the prefix keeps out calls whose name merely begins the same way. For
        // stem int, the row us with hf unfilled expects LoadInterstitial int_hf, then
        // LoadInterstitial int.
        EXPECT_EQ(run.Calls(prefix + " "), expected) << Describe(c);
        EXPECT_EQ(loaded(network), c.loaded) << Describe(c);
    }
}

TEST(TierChains, InterstitialsWorkDownTheFloors) {
    CheckChains(
        "int", "LoadInterstitial", [](auto& network) { network.LoadInterstitial(); },
        [](auto& network) { return network.IsInterstitialLoaded(false); });
}

TEST(TierChains, RewardedAdsWorkDownTheFloors) {
    CheckChains(
        "rew", "LoadRewarded", [](auto& network) { network.LoadReward(); },
        [](auto& network) { return network.IsRewardLoaded(false); });
}

// A banner's tier shows as a new CreateBanner call, not as a load on the existing view, so that is
// the call counted here.
TEST(TierChains, BannersWorkDownTheFloorsByRecreatingTheView) {
    CheckChains(
        "ban", "CreateBanner", [](auto& network) { network.InitializeBanner(); },
        [](auto& network) { return network.IsBannerLoaded(); });
}

// The first load runs through both floors and ends at the normal unit. The second, with every unit
// able to fill, must not go back to them.
TEST(TierChains, DroppedFloorsStayDroppedForTheNetworksLife) {
    NetworkHarness run;
    Units units;
    units.hfFirst = true;
    auto& network = run.MakeStarted(units);
    run.sdk.noFill = {"int_hf", "int_mf", "rew_hf", "rew_mf"};
    network.LoadInterstitial();
    network.LoadReward();
    run.Settle();
    // A dropped floor is remembered by emptying its id, and an empty id counts as no unit, which
    // is why later loads pass it over.
    EXPECT_EQ(network.interstitialIdHf(), "");
    EXPECT_EQ(network.interstitialIdMf(), "");
    EXPECT_EQ(network.rewardIdHf(), "");
    EXPECT_EQ(network.rewardIdMf(), "");
    EXPECT_EQ(run.ErrorLines("aaaMobReward Hf failed"), 1);
    EXPECT_EQ(run.ErrorLines("aaaMobReward Mf failed"), 1);
    EXPECT_EQ(run.ErrorLines("aaaMobReward loaded from rew"), 1);

    // The floors fill again, but a new load goes straight to the normal units.
    run.sdk.noFill.clear();
    // Forgets the first chain's calls, so that the final check sees only what was asked for after
    // the floors could fill again.
    run.sdk.calls.clear();
    // The loaded ads are shown and closed first, so that none is left over to stand in for the new
    // load. Across the closing and the explicit loads below, just one ask for each format is
    // expected.
    network.ShowInterstitial({}, false);
    run.sdk.interstitials.back()->Close();
    network.ShowReward({});
    run.sdk.rewarded.back()->Close();
    run.Settle();
    network.LoadInterstitial();
    network.LoadReward();
    run.Settle();
    EXPECT_EQ(run.Calls("Load"),
              (std::vector<std::string>{"LoadInterstitial int", "LoadRewarded rew"}));
}

// High floors first is switched on to show that the special placement overrides it: at location 3,
// which is in the list, only int_sp is asked for, and its failure leads to no tier.
TEST(TierChains, TheSpecialPlacementLoadsItsOwnUnitAndStopsWhenItFails) {
    NetworkHarness run;
    Units units;
    units.interstitialSpecial = "int_sp";
    units.specialLocations = std::vector<std::int32_t>{1, 3};
    units.hfFirst = true;
    auto& network = run.MakeStarted(units);
    run.sdk.noFill = {"int_sp"};
    // The location is static and lives outside the network, which follows it from load to load:
    // the same network is moved from 3 to 2 further down.
    Halvane::Ads::IdsAndConstants::adSpecialLocation = 3;
    network.LoadInterstitial();
    run.Settle();
    EXPECT_EQ(run.Calls("LoadInterstitial"), std::vector<std::string>{"LoadInterstitial int_sp"});
    EXPECT_EQ(run.ErrorLines("aaa Special location"), 1);
    // The special unit's failure must not count against the tiers, so their ids are still there
    // for the next placement.
    EXPECT_EQ(network.interstitialIdHf(), "int_hf");
    EXPECT_EQ(network.interstitialIdMf(), "int_mf");

    // Elsewhere in the game the tiers apply again.
    Halvane::Ads::IdsAndConstants::adSpecialLocation = 2;
    network.LoadInterstitial();
    run.Settle();
    EXPECT_EQ(run.Calls("LoadInterstitial").back(), "LoadInterstitial int_hf");
}

TEST(TierChains, WithOnlyASpecialUnitNothingLoadsOutsideItsPlacements) {
    NetworkHarness run;
    Units units = ads_testing::NoUnits();
    units.interstitialSpecial = "int_sp";
    units.specialLocations = std::vector<std::int32_t>{5};
    auto& network = run.MakeStarted(units);
    // No location has been chosen in this test yet. Outside the list there is no unit to fall back
    // on, so the network reports that nothing can be loaded.
    EXPECT_FALSE(network.IsInterstitialLoadable());
    network.LoadInterstitial();
    run.Settle();
    EXPECT_TRUE(run.Calls("LoadInterstitial").empty());
    // Entering the listed placement is enough for the same network to load; it needs no
    // rebuilding.
    Halvane::Ads::IdsAndConstants::adSpecialLocation = 5;
    network.LoadInterstitial();
    run.Settle();
    EXPECT_EQ(run.Calls("LoadInterstitial"), std::vector<std::string>{"LoadInterstitial int_sp"});
}

TEST(TierChains, EmptyIdsAreNoUnitsAndAskForNothing) {
    NetworkHarness run;
    Units none = ads_testing::NoUnits();
    // High floors first and a tier 1 country both point at the hf unit, so an empty id that was
    // treated as real would show up as a call.
    none.hfFirst = true;
    auto& network = run.MakeStarted(none, "us");
    network.LoadInterstitial();
    network.LoadReward();
    network.LoadAppOpen();
    network.InitializeBanner();
    run.Settle();
    EXPECT_FALSE(network.IsInterstitialLoadable());
    EXPECT_FALSE(network.IsRewardLoadable());
    // Compares the complete list, which covers the banner and the app-open ad as well as the two
    // formats asked about above.
    EXPECT_EQ(run.sdk.calls, std::vector<std::string>{"Initialize"});
    Results results;
    network.ShowInterstitial(results.Callback(), true);
    network.ShowReward(results.Callback());
    network.ShowAppOpen(results.Callback());
    // No Settle comes between the shows and this check, so each Failed has to be reported during
    // the call itself.
    EXPECT_EQ(results.got, (std::vector{AdsResult::Failed, AdsResult::Failed, AdsResult::Failed}));
}

}  // namespace

namespace {

// The lists come from remote configuration as they are written there.
TEST(TierChains, TheCountryTierFollowsTheRemoteListsAsWritten) {
    struct Case {
        const char* t1;
        const char* t2;
        const char* country;
        std::int32_t tier;
        const char* firstLoad;
    };
    // Entries are split at commas and compared exactly: in "us, au" the second entry keeps its
    // leading space and does not match au, and upper case does not match us. A country in both
    // lists gets tier 2, as zz does. In the last row neither list names us, which drops to tier 0
    // although it is tier 1 in the chain table.
    const Case cases[] = {
        {"us,au", "de", "au", 1, "LoadInterstitial int_hf"},
        {"us, au", "de", "au", 0, "LoadInterstitial int"},
        {"US,AU", "de", "us", 0, "LoadInterstitial int"},
        {"zz", "us,zz", "zz", 2, "LoadInterstitial int_mf"},
        {"\xff\x01garbage", ",,,", "us", 0, "LoadInterstitial int"},
    };
    for (const auto& c : cases) {
        NetworkHarness run;
        // Order matters: the hand loader is selected before the manager is first asked for, and
        // the values are reported before the network is built, so that its country group comes
        // from these lists.
        testing_support::HandLoaderSelection remote;
        Halvane::RemoteData::RemoteConfigManager::Instance();
        remote.loader().values["T1Countries"] = std::string(c.t1);
        remote.loader().values["T2Countries"] = std::string(c.t2);
        remote.loader().Report(true, 1);
        auto& network = run.MakeStarted({}, c.country);
        EXPECT_EQ(network.countryGroup(), c.tier) << c.t1 << " / " << c.country;
        network.LoadInterstitial();
        run.Settle();
        // Ends the test here if nothing was asked for, because front() on an empty vector is
        // undefined.
        ASSERT_FALSE(run.Calls("LoadInterstitial").empty());
        EXPECT_EQ(run.Calls("LoadInterstitial").front(), c.firstLoad) << c.t1 << " / " << c.country;
    }
}

}  // namespace
