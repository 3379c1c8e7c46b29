/*
 * Checks when the Facebook adapter warns about an event it cannot deliver and when it stays
 * silent. Each test opens a LocalBackendRun, puts the adapter under a manager with ManagerWith,
 * sends through AnalyticsManager::Instance() and then reads the run's log. AnalyticsEnabled and
 * the state set by initLogs() are static, so they are shared by all adapters and have to be reset
 * by each new run.
 */
#include "analytics/facebook_analytics_adapter.h"

#include <gtest/gtest.h>

#include <vector>

#include "analytics/analytics_manager.h"
#include "analytics/analytics_parameter.h"
#include "analytics_test_adapters.h"
#include "engine/log.h"
#include "support/local_backend_run.h"

namespace {

using analytics_test::ManagerWith;
using engine::LogLevel;
using Halvane::Analytics::AnalyticsManager;
using Halvane::Analytics::AnalyticsParameter;
using Halvane::Analytics::Adapter::FacebookAnalyticsAdapter;
using testing_support::LocalBackendRun;

constexpr const char* kWarning =
    "Tried to send event to FacebookAnalytics, but did not initialized";

TEST(FacebookAnalyticsAdapter, WithoutItsServiceEachMappedFormWarnsOnceAndTheListFormIsSilent) {
    LocalBackendRun run;
    ManagerWith<FacebookAnalyticsAdapter>(run.runtime());
    AnalyticsManager& manager = *AnalyticsManager::Instance();

    manager.SendEvent("Gun Selection", "gun", "Rifle");
    EXPECT_EQ(run.log().Count(LogLevel::Warning, kWarning), 1);
    manager.SendEvent("Level", "number", 3);
    EXPECT_EQ(run.log().Count(LogLevel::Warning, kWarning), 2);
    manager.SendEvent("MainMenu");
    EXPECT_EQ(run.log().Count(LogLevel::Warning, kWarning), 3);
    // The three warnings above already make 3 lines, so a total of 3 means the list form logged
    // nothing at any level.
    manager.SendEvent("Hunt", std::vector<AnalyticsParameter>{{"animals", 4}});
    EXPECT_EQ(run.log().Lines().size(), 3u);
    EXPECT_TRUE(run.backend().RecordedEvents().empty());
}

TEST(FacebookAnalyticsAdapter, SwitchedOffOrInitializedItSaysNothing) {
    for (const bool switchedOff : {true, false}) {
        SCOPED_TRACE(switchedOff ? "switched off" : "initialized");
        // A new run for each pass; otherwise the flag cleared in the first would also silence the
        // second.
        LocalBackendRun run;
        ManagerWith<FacebookAnalyticsAdapter>(run.runtime());
        if (switchedOff) {
            FacebookAnalyticsAdapter::AnalyticsEnabled = false;
        } else {
            FacebookAnalyticsAdapter::initLogs();
        }
        AnalyticsManager& manager = *AnalyticsManager::Instance();
        manager.SendEvent("Gun Selection", "gun", "Rifle");
        manager.SendEvent("Level", "number", 3);
        manager.SendEvent("MainMenu");
        EXPECT_TRUE(run.log().Lines().empty());
        EXPECT_TRUE(run.backend().RecordedEvents().empty());
    }
}

TEST(FacebookAnalyticsAdapter, EveryRunStartsEnabledAndNotInitialized) {
    {
        LocalBackendRun run;
        FacebookAnalyticsAdapter::initLogs();
        FacebookAnalyticsAdapter::AnalyticsEnabled = false;
    }
    LocalBackendRun run;
    EXPECT_TRUE(FacebookAnalyticsAdapter::AnalyticsEnabled.get());
    ManagerWith<FacebookAnalyticsAdapter>(run.runtime());
    AnalyticsManager::Instance()->SendEvent("MainMenu");
    // This one warning needs both resets, since either leftover state would have suppressed it.
    EXPECT_EQ(run.log().Count(LogLevel::Warning, kWarning), 1);
}

}  // namespace
