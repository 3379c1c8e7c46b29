// The scene reports and the watchdog through the Android initializer: each scene reported once,
// the watchdog armed on its schedule, the statistics flag set once, and an Android side without
// an initializer skipping the reports.
#include "device/pref_listner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/app_preferences.h"
#include "device/device_run.h"

namespace {

using Halvane::AppPreferences;
using Halvane::PrefListner;
using Halvane::UseOfPrefListner;
using testing_support::DeviceRun;

void Build(engine::Scene&) {}

TEST(PrefListnerTest, EverySceneIsReportedOnceAndTheWatchdogIsArmedOnSchedule) {
    DeviceRun run;
    run.runtime().sceneRegistry().Register("MainMenu", Build);
    run.runtime().sceneRegistry().Register("GunSelection", Build);
    run.runtime().LoadScene("MainMenu");
    run.Step(2);
    run.runtime().CreateObject("UseOfPrefListner").AddComponent<UseOfPrefListner>();
    run.Run(4);
    run.runtime().LoadScene("GunSelection");
    run.Step(2);
    const std::string active = run.runtime().activeScene()->name();
    EXPECT_EQ(run.side->calls(), (std::vector<std::string>{
                                     "CurrentLoadedScene(MainMenu, -2, -2)", "SetHandler()",
                                     "updateWaitTime(2000)", "SetHandler()", "SetHandler()",
                                     "SetHandler()", "CurrentLoadedScene(GunSelection, -2, -2)"}));
    EXPECT_EQ(AppPreferences::GetInt("isSavedStatistis"), 1);
    EXPECT_EQ(PrefListner::GetStatistics(), "_Linux");
    EXPECT_EQ(active, "GunSelection");
}

TEST(PrefListnerTest, WithoutAnInitializerTheReportsAreSkippedAndTheGameGoesOn) {
    DeviceRun run(R"({"failing": ["com.halvane.AppInitializer"]})");
    run.runtime().CreateObject("UseOfPrefListner").AddComponent<UseOfPrefListner>();
    run.Run(4);
    PrefListner::ReadyToClose(1000);
    EXPECT_TRUE(run.side->calls().empty());
    EXPECT_TRUE(run.log().Contains("gave no instance"));
    // The statistics flag lives in the other class, which still works.
    EXPECT_EQ(AppPreferences::GetInt("isSavedStatistis"), 1);
}

}  // namespace
