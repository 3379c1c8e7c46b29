// The memory advisor on the desktop Android classes, with a device profile for the device's
// figures and a hand-driven remote configuration for its thresholds: the states its thresholds
// give, the thresholds its remote text gives, and who hears of a change and what is logged.
#include "world/memory_advisor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "support/single_service_tests.h"
#include "world/advised_run.h"
#include "world/memory_thresholds.h"

namespace {

using engine::LogLevel;
using Halvane::Quality::MemoryAdvisor;
using Halvane::Quality::MemoryThresholds;
using State = MemoryAdvisor::MemoryState;
using testing_support::AdvisedRun;
using testing_support::Device;
using testing_support::kMiB;
using testing_support::ProfileOf;

// The thresholds' own cases: under the remote default "0.1,100,0.12,150", and under a remote
// text that sets only the first two.
TEST(MemoryAdvisorTest, TheStateFollowsTheFreeHeapTheHeadroomAndTheAvailableMemory) {
    struct Case {
        const char* what;
        Device device;
        const char* remote;  // nullptr: no report, the default stands
        State state;
    };
    // The free heap is (maxMemory - totalMemory + freeMemory) / maxMemory: 1000, 900 and 10 give
    // 110 / 1000 = 0.11, between 0.1 and 0.12, so the state is ApproachingLimit. A figure equal to
    // its threshold is not below it, hence 150 MB is OK. With 1000, 110 and 10 the heap has 900 MB
    // still unused; 500 MB available can't cover that, which is critical, while 3072 MB can.
    const Case cases[] = {
        {"free heap 0.11, 500 MB available",
         {1000, 900, 10, 500},
         nullptr,
         State::ApproachingLimit},
        {"free heap 0.09, 500 MB available", {1000, 920, 10, 500}, nullptr, State::Critical},
        {"free heap 0.5, 120 MB available", {100, 60, 10, 120}, nullptr, State::ApproachingLimit},
        {"free heap 0.5, 99 MB available", {100, 60, 10, 99}, nullptr, State::Critical},
        {"free heap 0.5, exactly 150 MB available", {100, 60, 10, 150}, nullptr, State::OK},
        {"a heap allowance beyond the available memory",
         {1000, 110, 10, 500},
         nullptr,
         State::Critical},
        {"free heap 0.9, 3 GB available", {1000, 110, 10, 3072}, nullptr, State::OK},
        {"0.15,200: 180 MB is critical", {100, 60, 10, 180}, "0.15,200", State::Critical},
        {"0.15,200: free heap 0.13 is critical",
         {1000, 880, 10, 3072},
         "0.15,200",
         State::Critical},
        {"0.15,200: the near-critical thresholds are kept",
         {100, 60, 10, 149},
         "0.15,200",
         State::Critical},
        {"0.15,200,0.5,1000: 800 MB approaches the limit",
         {100, 60, 10, 800},
         "0.15,200,0.5,1000",
         State::ApproachingLimit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdvisedRun run(ProfileOf(c.device));
        // The advisor is set up before the report, so that it is already listening when the remote
        // text arrives.
        MemoryAdvisor& advisor = run.Advisor();
        if (c.remote) run.Report(c.remote);
        // Passing true measures afresh, so the state is worked out under the thresholds now in
        // force; false gives the state of the last measurement.
        EXPECT_EQ(advisor.GetMemoryState(true), c.state);
        EXPECT_EQ(advisor.avlRamMb, c.device.availMem);
    }
}

TEST(MemoryAdvisorTest, TheAvailableMegabytesAreTruncatedAndTheFirstMeasurementReadsTheLevel) {
    // The profile is written out because ProfileOf takes whole MiB and this case needs one byte
    // less than 150 of them. The division drops the remainder and gives 149, just below the
    // near-critical 150. The heap figures make the free heap (1 - 0 + 0) / 1 = 1, so the heap
    // plays no part in the state.
    AdvisedRun run("{\"SDK_INT\": 26, \"availMem\": " + std::to_string(150 * kMiB - 1) +
                   ", \"totalMem\": 1, \"maxMemory\": 1, \"totalMemory\": 0, \"freeMemory\": 0}");
    MemoryAdvisor& advisor = run.Advisor();
    EXPECT_EQ(advisor.AvailableRamMb(), 149);
    EXPECT_EQ(advisor.GetMemoryState(false), State::ApproachingLimit);
    EXPECT_EQ(advisor.sdkVer, 26);
}

TEST(MemoryThresholdsTest, TheRemoteTextSetsWhatReadsAndStopsAtAMissingOrBadWholeNumber) {
    struct Case {
        const char* text;
        MemoryThresholds expected;
        std::size_t refused;
    };
    // None of the texts below contains these four values, so a field that still holds its value
    // here was kept, not set.
    const MemoryThresholds before{0.2, 400, 0.3, 2500};
    // The entries alternate between a heap fraction and a whole number of megabytes. A bad
    // fraction keeps its old value and reading goes on: "abc,100,0.12,150" still sets the other
    // three. A bad whole number ends the reading: "0.1,1e3,0.12,150" sets only the first. A
    // missing entry ends it too, with one refusal. The empty text gives two: its one empty entry
    // fails as a fraction, then the second is missing. Fractions run from 0 to 1, both included;
    // blanks around an entry are dropped, those inside it are not, and a fifth entry is ignored.
    const Case cases[] = {
        {"0.1,100,0.12,150", {0.1, 100, 0.12, 150}, 0},
        {"  0.25 , 300 ,\t0.5 , 4000 ", {0.25, 300, 0.5, 4000}, 0},
        {"+0.5,+10,1,0", {0.5, 10, 1, 0}, 0},
        {"0.1,100,0.12,150,9", {0.1, 100, 0.12, 150}, 0},
        {"0.15,200", {0.15, 200, 0.3, 2500}, 1},
        {"0.15", {0.15, 400, 0.3, 2500}, 1},
        {"", {0.2, 400, 0.3, 2500}, 2},
        {"abc,100,0.12,150", {0.2, 100, 0.12, 150}, 1},
        {"0.1,100,x,150", {0.1, 100, 0.3, 150}, 1},
        {"0.1,1e3,0.12,150", {0.1, 400, 0.3, 2500}, 1},
        {"0.1,5.0,0.12,150", {0.1, 400, 0.3, 2500}, 1},
        {"0.1,100,0.12,1 000", {0.1, 100, 0.12, 2500}, 1},
        {"NaN,100,inf,150", {0.2, 100, 0.3, 150}, 2},
        {"-0.5,100,1.5,150", {0.2, 100, 0.3, 150}, 2},
        {"0.1,-5,0.12,150", {0.1, 400, 0.3, 2500}, 1},
        {"0.1,99999999999999999999,0.12,150", {0.1, 400, 0.3, 2500}, 1},
        {"0.1,1073741825,0.12,150", {0.1, 400, 0.3, 2500}, 1},
        {"0.1,100,0.12,", {0.1, 100, 0.12, 2500}, 1},
        {"0,0,0,0", {0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        // The thresholds are changed in place, so each case starts from its own copy; otherwise
        // values set by one case would pass for values kept in the next.
        MemoryThresholds thresholds = before;
        const auto refused = Halvane::Quality::ApplyMemoryThresholds(c.text, thresholds);
        // Exact comparison works on these fractions because a decimal read from the text and the
        // same decimal written in the code round to the same double.
        EXPECT_EQ(thresholds.criticalHeap, c.expected.criticalHeap) << c.text;
        EXPECT_EQ(thresholds.criticalRamMB, c.expected.criticalRamMB) << c.text;
        EXPECT_EQ(thresholds.nearCriticalHeap, c.expected.nearCriticalHeap) << c.text;
        EXPECT_EQ(thresholds.nearCriticalRamMB, c.expected.nearCriticalRamMB) << c.text;
        EXPECT_EQ(refused.size(), c.refused) << c.text;
        for (const std::string& line : refused) {
            EXPECT_TRUE(line.starts_with("aaa MemAdvisorMB")) << line;
        }
    }
}

// Memory dropping at 60 s and coming back at 90 s, as a device profile plays it.
TEST(MemoryAdvisorTest, AChangeOfStateTellsTheListenersOnceAndLogsTheStateLeft) {
    // The changes leave 140, 50 and 3072 MB available. With half the heap free throughout, that
    // makes the states ApproachingLimit, Critical and OK in turn.
    AdvisedRun run(ProfileOf({100, 60, 10, 3072}, R"(, "changes": [
        {"at": 30, "availMem": 146800640}, {"at": 60, "availMem": 52428800},
        {"at": 90, "availMem": 3221225472}])"));
    MemoryAdvisor& advisor = run.Advisor();
    struct Heard {
        State state;
        std::int64_t bytes;
        bool operator==(const Heard&) const = default;
    };
    // Both lists must end up the same: the second listener's extra measurements may neither add
    // calls for itself nor for the first.
    std::vector<Heard> heard, measuredAgain;
    int key = 0, other = 0;
    // The address of a local serves as the key under which the listener is removed at the end; its
    // value is never used.
    MemoryAdvisor::AddOnMemoryStateChanged(&key, [&](State state, std::int64_t bytes) {
        heard.push_back({state, bytes});
    });
    // A listener that measures again from within its call is not called again from there.
    MemoryAdvisor::AddOnMemoryStateChanged(&other, [&](State state, std::int64_t bytes) {
        measuredAgain.push_back({state, bytes});
        // The clock stands still during the call, so measuring again finds the same figures and
        // the same state, which is no change to tell.
        EXPECT_EQ(advisor.GetMemoryState(true), state);
    });

    // The clock is moved without stepping frames, so each measurement is the explicit call. At 10
    // and 29 s nothing has changed yet, 30, 60 and 90 s fall exactly on the changes, and 45 and 61
    // s find the state unchanged: seven measurements, three calls.
    for (double at : {10.0, 29.0, 30.0, 45.0, 60.0, 61.0, 90.0}) {
        run.clock().AdvanceTo(at);
        advisor.CalculateMemoryState();
    }
    const std::vector<Heard> expected = {
        {State::ApproachingLimit, 146800640}, {State::Critical, 52428800}, {State::OK, 3221225472}};
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(measuredAgain, expected);
    // The line names the state being left; a change to OK is not logged there.
    EXPECT_EQ(run.log().Count(LogLevel::Error, "aaa memState=OK"), 1);
    // Logged at 60 s, when ApproachingLimit gives way to Critical.
    EXPECT_EQ(run.log().Count(LogLevel::Error, "aaa memState=ApproachingLimit"), 1);
    EXPECT_EQ(run.log().Count(LogLevel::Error, "aaa memState=Critical"), 0);

    // Listeners are added and removed through the class, not through one advisor, and these two
    // write to locals of this test. They must be gone before those locals are.
    MemoryAdvisor::RemoveOnMemoryStateChanged(&key);
    MemoryAdvisor::RemoveOnMemoryStateChanged(&other);
}

TEST(MemoryAdvisorTest, WithoutListenersTheStateChangesAndNothingIsLogged) {
    // At 50 MB the first measurement already changes the state from OK to Critical, which would
    // log a line if anyone were listening.
    AdvisedRun run(ProfileOf({100, 60, 10, 50}));
    EXPECT_EQ(run.Advisor().GetMemoryState(false), State::Critical);
    EXPECT_EQ(run.log().Count(LogLevel::Error, "aaa memState="), 0);
}

// The thresholds are read at the set-up and once more at the first remote report; later reports
// find the advisor no longer listening.
TEST(MemoryAdvisorTest, TheFirstRemoteReportReplacesTheThresholdsAndEndsTheListening) {
    // 180 MB is chosen to lie above the default 150, so the state starts as OK, and below the 200
    // that the report brings, so the same memory then turns critical.
    AdvisedRun run(ProfileOf({100, 60, 10, 180}));
    MemoryAdvisor& advisor = run.Advisor();
    EXPECT_EQ(advisor.criticalRamMB, 100);
    EXPECT_EQ(advisor.GetMemoryState(false), State::OK);
    int key = 0;
    std::vector<State> heard;
    MemoryAdvisor::AddOnMemoryStateChanged(
        &key, [&](State state, std::int64_t) { heard.push_back(state); });

    run.Report("0.15,200,0.2,300");
    EXPECT_EQ(advisor.criticalHeap, 0.15);
    EXPECT_EQ(advisor.criticalRamMB, 200);
    EXPECT_EQ(advisor.nearCriticalHeap, 0.2);
    EXPECT_EQ(advisor.nearCriticalRamMB, 300);
    // The report measures too.
    EXPECT_EQ(heard, std::vector<State>{State::Critical});

    // Under these thresholds 180 MB and a free heap of 0.5 would be OK. That the state stays
    // Critical shows the second text was not taken over.
    run.Report("0.1,10,0.1,10");
    EXPECT_EQ(advisor.criticalRamMB, 200);
    EXPECT_EQ(advisor.GetMemoryState(true), State::Critical);
    MemoryAdvisor::RemoveOnMemoryStateChanged(&key);
}

TEST(MemoryAdvisorTest, ABridgeThatFailsIsLoggedOnceAndTheStateStays) {
    AdvisedRun run(ProfileOf({100, 60, 10, 50}));
    // The bridge is taken away before the advisor is first asked for, so no measurement ever
    // succeeds. A working one would find 50 MB and turn the state Critical, so OK here means the
    // starting state was kept.
    android::Install(nullptr);
    MemoryAdvisor& advisor = run.Advisor();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(advisor.GetMemoryState(true), State::OK);
    // The frame stepped by Advisor() and the three calls above all fail, yet only one line is
    // logged.
    EXPECT_EQ(run.log().Count(LogLevel::Error, "aaa MemoryAdvisor can't measure"), 1);
    EXPECT_EQ(advisor.sdkVer, -1);
}

}  // namespace

// Runs the shared single-service tests on the advisor. The promise gives them what to expect of
// it: its class name, what happens to a duplicate, and how long the instance is kept.
INSTANTIATE_TYPED_TEST_SUITE_P(
    MemoryAdvisor, SingleService,
    testing_support::ServiceCase<testing_support::Promise(
        testing_support::kServiceClass<Halvane::Quality::MemoryAdvisor>, "MemoryAdvisor",
        engine::OnDuplicate::RemoveComponent, engine::Lifetime::KeptOnceSetUp)>);
