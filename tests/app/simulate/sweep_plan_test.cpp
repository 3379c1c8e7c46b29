// Sweeps over remote values, the command line's shards, and session plans drawn from seeds.

#include <gtest/gtest.h>

#include "app/simulate/session_plan.h"
#include "app/simulate/simulate_options.h"
#include "app/simulate/sweep.h"

namespace simulate {
namespace {

TEST(SimulateSweep, AKeyOrItsParameterNameAndItsValues) {
    const auto byName = ParseSweep("InterstitialAdTimes=10,45|30,90");
    ASSERT_TRUE(byName) << byName.error();
    EXPECT_EQ(*byName, (Sweep{"IntAdTimes", {"10,45", "30,90"}}));
    EXPECT_EQ(*ParseSweep("IntAdTimes=5,30"), (Sweep{"IntAdTimes", {"5,30"}}));
    for (const char* bad :
         {"IntAdTimes", "NoSuchKey=1", "RewardAdsTime=2|2", "=1", "RewardAdsTime=1\n|2"}) {
        EXPECT_FALSE(ParseSweep(bad)) << bad;
    }
}

TEST(SimulateSweep, SweepsRunEveryCombination) {
    const auto variants =
        Variants({{"IntAdTimes", {"10,45", "30,90"}}, {"DecInterstImpAfter", {"3", "7", "20"}}});
    ASSERT_TRUE(variants);
    ASSERT_EQ(variants->size(), 6u);
    EXPECT_EQ((*variants)[0].name, "IntAdTimes=10,45 DecInterstImpAfter=3");
    EXPECT_EQ((*variants)[5].name, "IntAdTimes=30,90 DecInterstImpAfter=20");
    EXPECT_EQ(Variants({})->at(0).name, "base");
    EXPECT_FALSE(Variants({{"IntAdTimes", {"1"}}, {"IntAdTimes", {"2"}}}));
}

TEST(SimulateShards, ShardsSplitTheSessionsOnceEach) {
    EXPECT_EQ(ShardSessions(7, 1, 3), (std::vector<int>{0, 3, 6}));
    EXPECT_EQ(ShardSessions(7, 3, 3), (std::vector<int>{2, 5}));
    EXPECT_EQ(ShardSessions(2, 3, 3), (std::vector<int>{}));
    const auto options = ParseSimulateOptions({"--shard", "2/4", "--sweep", "IntAdTimes=1|2"});
    ASSERT_TRUE(options) << options.error();
    EXPECT_EQ(options->shard, 2);
    EXPECT_EQ(options->shards, 4);
    for (const char* bad : {"0/4", "5/4", "1/0", "2", "1/x"}) {
        EXPECT_FALSE(ParseSimulateOptions({"--shard", bad})) << bad;
    }
}

TEST(SimulatePlan, ASessionIsDrawnFromTheSeedAndItsIndexAlone) {
    PlayerProfile profile;
    DeviceMix devices{{{"us", 1}, {"de", 1}}, {{"a", 1, "{}"}, {"b", 1, "{\"SDK_INT\":30}"}}};
    const SessionPlan first = PlanSession(profile, devices, 7, 3, std::nullopt);
    const SessionPlan again = PlanSession(profile, devices, 7, 3, std::nullopt);
    EXPECT_EQ(first.seed, again.seed);
    EXPECT_EQ(first.launches.size(), again.launches.size());
    EXPECT_EQ(first.launches[0].Script(), again.launches[0].Script());
    EXPECT_NE(PlanSession(profile, devices, 7, 4, std::nullopt).seed, first.seed);
    EXPECT_NE(PlanSession(profile, devices, 8, 3, std::nullopt).seed, first.seed);

    const SessionPlan hour = PlanSession(profile, devices, 7, 3, 1.0);
    EXPECT_DOUBLE_EQ(hour.seconds, 3600);
    double sum = 0;
    for (const auto& launch : hour.launches) {
        sum += launch.seconds;
        double at = 0;
        for (const auto& pause : launch.pauses) at += pause.after + pause.seconds;
        EXPECT_LT(at, launch.seconds);
        EXPECT_GE(launch.levels, 2);
        EXPECT_LE(launch.levels, 20);
    }
    EXPECT_NEAR(sum, 3600, 1e-6);
}

TEST(SimulatePlan, PausesBecomeScriptSteps) {
    LaunchPlan launch;
    launch.pauses = {{9, 77.6}, {445.4, 107.5}};
    EXPECT_EQ(launch.Script(), "wait 9; pause 77.6; wait 445.4; pause 107.5");
    EXPECT_EQ(LaunchPlan{}.Script(), "");
}

}  // namespace
}  // namespace simulate
