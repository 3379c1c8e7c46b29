/*
 * Checks that the engine analytics adapter and the crash log calls leave no trace, neither a log
 * line nor a recorded backend event.
 */
#include "analytics/engine_analytics_adapter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "analytics/analytics_manager.h"
#include "analytics/analytics_parameter.h"
#include "analytics/crashlytics_logs.h"
#include "analytics_test_adapters.h"
#include "support/local_backend_run.h"

namespace {

using analytics_test::ManagerWith;
using Halvane::Analytics::AnalyticsManager;
using Halvane::Analytics::AnalyticsParameter;
using Halvane::Analytics::Adapter::EngineAnalyticsAdapter;
using testing_support::LocalBackendRun;

// With this adapter alone on the manager, any line or event could come only from it or the manager
// itself.
TEST(EngineAnalyticsAdapter, DropsEveryFormWithoutAWord) {
    LocalBackendRun run;
    ManagerWith<EngineAnalyticsAdapter>(run.runtime());
    AnalyticsManager& manager = *AnalyticsManager::Instance();
    manager.SendEvent("Gun Selection", "gun", "Rifle");
    manager.SendEvent("Level", "number", 3);
    manager.SendEvent("MainMenu");
    manager.SendEvent("Hunt", std::vector<AnalyticsParameter>{{"animals", 4}});
    // Runs past the dependency check so that an event queued for a ready backend would show up in
    // the records.
    run.FramesPastTheCheck();
    EXPECT_TRUE(run.log().Lines().empty());
    EXPECT_TRUE(run.backend().RecordedEvents().empty());
}

// Covers both overloads, the text and the exception; the exception is only passed as an argument,
// not thrown.
TEST(CrashlyticsLogs, BothFormsHaveNoEffect) {
    LocalBackendRun run;
    Halvane::Firebase::CrashlyticsLogs::Log("level failed to load");
    Halvane::Firebase::CrashlyticsLogs::Log(std::runtime_error("broken"));
    EXPECT_TRUE(run.log().Lines().empty());
    EXPECT_TRUE(run.backend().RecordedEvents().empty());
}

}  // namespace
