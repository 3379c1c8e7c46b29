#include "world/on0_time_scale_handler.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "support/engine_fixture.h"
#include "support/single_service_tests.h"

namespace {

using engine::LogLevel;
using Halvane::Quality::On0TimeScaleHandler;
using Halvane::Quality::TimeScaleHandlerData;
using testing_support::EngineHarness;

TEST(TimeScaleHandlerData, ConstructorsMarkUnseenEntriesAndTurnAZeroDelayIntoDueAtOnce) {
    const TimeScaleHandlerData empty;
    EXPECT_EQ(empty.inisialTime, -1.0f);
    EXPECT_EQ(empty.remainingTime, 0.0f);
    EXPECT_FALSE(empty.action);

    struct Case {
        float delay;
        float remaining;
    };
    for (const Case c : {Case{0.0f, -1.0f}, Case{2.5f, 2.5f}, Case{-3.0f, -3.0f}}) {
        SCOPED_TRACE(c.delay);
        const TimeScaleHandlerData entry(c.delay, [] {});
        EXPECT_EQ(entry.inisialTime, -1.0f);
        EXPECT_EQ(entry.remainingTime, c.remaining);
        EXPECT_TRUE(entry.action);
    }
}

INSTANTIATE_TYPED_TEST_SUITE_P(
    On0TimeScaleHandler, SingleService,
    testing_support::ServiceCase<testing_support::Promise(
        testing_support::kServiceClass<On0TimeScaleHandler>, "On0TimeScaleHandler",
        engine::OnDuplicate::RemoveComponent, engine::Lifetime::KeptOnceSetUp)>);

TEST(On0TimeScaleHandler, ALaterHandlerRemovesItselfAndTheFirstKeepsRunning) {
    EngineHarness run;
    On0TimeScaleHandler* first = On0TimeScaleHandler::Instance();
    auto& later = run.runtime().CreateObject("Duplicate").AddComponent<On0TimeScaleHandler>();
    auto laterRef = later.ref<On0TimeScaleHandler>();
    run.Frame();

    EXPECT_FALSE(laterRef);
    EXPECT_EQ(On0TimeScaleHandler::Instance(), first);
    int ran = 0;
    first->Run([&] { ++ran; });
    run.Frame();
    EXPECT_EQ(ran, 1);
}

TEST(On0TimeScaleHandler, ImmediateAndZeroDelayActionsRunOnceAtTheNextFrameStepEvenWhenFrozen) {
    struct Case {
        const char* label;
        std::function<void(On0TimeScaleHandler&, std::function<void()>)> queue;
    };
    const Case cases[] = {
        {"Run(action)", [](On0TimeScaleHandler& h, std::function<void()> a) { h.Run(a); }},
        {"Run(0, action)", [](On0TimeScaleHandler& h, std::function<void()> a) { h.Run(0, a); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EngineHarness run;
        run.runtime().time().SetTimeScale(0);
        On0TimeScaleHandler* handler = On0TimeScaleHandler::Instance();
        int ran = 0;
        c.queue(*handler, [&] { ++ran; });
        EXPECT_EQ(ran, 0);  // queued, not run on the caller's stack
        run.Frame();
        EXPECT_EQ(ran, 1);
        run.Frame();
        run.Frame();
        EXPECT_EQ(ran, 1);
    }
}

TEST(On0TimeScaleHandler, ADelayIsCountedInRealTimeFromTheStepThatFirstSeesTheEntry) {
    EngineHarness run;
    run.runtime().time().SetTimeScale(0);  // a frozen game must not hold real-time work back
    On0TimeScaleHandler* handler = On0TimeScaleHandler::Instance();
    std::vector<double> ranAt;
    handler->Run(2.0f, [&] { ranAt.push_back(run.runtime().time().UnscaledTimeNow()); });

    run.FrameAt(0.5);  // first seen: due at 2.5
    run.FrameAt(1.5);
    run.FrameAt(2.5);  // not more than 2 s yet
    EXPECT_TRUE(ranAt.empty());
    run.FrameAt(2.75);
    ASSERT_EQ(ranAt.size(), 1u);
    EXPECT_DOUBLE_EQ(ranAt[0], 2.75);
    run.FrameAt(10);
    EXPECT_EQ(ranAt.size(), 1u);
}

TEST(On0TimeScaleHandler, AnEntryWithoutAMarkerWaitsForTimeToPassAfterItIsFirstSeen) {
    EngineHarness run;
    On0TimeScaleHandler* handler = On0TimeScaleHandler::Instance();
    int ran = 0;
    TimeScaleHandlerData entry;  // remainingTime 0: due at the very moment it is first seen
    entry.action = [&] { ++ran; };
    handler->Run(entry);

    run.FrameAt(1.0);
    EXPECT_EQ(ran, 0);
    run.FrameAt(1.0);  // a frame at the same real time
    EXPECT_EQ(ran, 0);
    run.FrameAt(1.01);
    EXPECT_EQ(ran, 1);
}

TEST(On0TimeScaleHandler, OfTwoEntriesDueTogetherTheSecondWaitsOneStepInTheFreedPosition) {
    EngineHarness run;
    On0TimeScaleHandler* handler = On0TimeScaleHandler::Instance();
    std::vector<std::string> order;
    handler->Run([&] { order.push_back("first"); });
    handler->Run([&] { order.push_back("second"); });
    handler->Run([&] { order.push_back("third"); });

    run.Frame();
    // The second moved into the first's position and is skipped; the third is reached.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "third"}));
    run.Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "third", "second"}));
}

TEST(On0TimeScaleHandler, AnActionQueuedByAnActionRunsWhenTheStepReachesItsPosition) {
    struct Case {
        const char* label;
        bool entryAhead;  // a waiting entry keeps the new one beyond the freed position
        int stepsUntilRun;
    };
    for (const Case c : {Case{"alone: lands in the freed position", false, 2},
                         Case{"behind a waiting entry: reached in the same step", true, 1}}) {
        SCOPED_TRACE(c.label);
        EngineHarness run;
        On0TimeScaleHandler* handler = On0TimeScaleHandler::Instance();
        bool inner = false;
        bool innerRanInsideOuter = false;
        handler->Run([&] {
            handler->Run([&] { inner = true; });
            innerRanInsideOuter = inner;
        });
        if (c.entryAhead) handler->Run(100.0f, [] {});

        int steps = 0;
        while (!inner && steps < 5) {
            run.Frame();
            ++steps;
        }
        EXPECT_FALSE(innerRanInsideOuter);
        EXPECT_TRUE(inner);
        EXPECT_EQ(steps, c.stepsUntilRun);
    }
}

TEST(On0TimeScaleHandler, AFailingActionIsLoggedAndDroppedAndTheOthersStillRun) {
    EngineHarness run;
    On0TimeScaleHandler* handler = On0TimeScaleHandler::Instance();
    int failures = 0;
    std::vector<std::string> ran;
    handler->Run([&] {
        ++failures;
        throw std::runtime_error("broken reward");
    });
    handler->Run([&] { ran.push_back("after"); });
    handler->Run([&] {
        ++failures;
        throw 42;
    });
    handler->Run([&] { ran.push_back("last"); });

    for (int i = 0; i < 5; ++i) run.Frame();

    EXPECT_EQ(failures, 2);
    // Each failure frees a position that the following entry moves into, so those run later.
    EXPECT_EQ(ran, (std::vector<std::string>{"after", "last"}));
    EXPECT_EQ(run.log().Count(LogLevel::Error, "On0TimeScaleHandler"), 2);
    EXPECT_EQ(run.log().Count(LogLevel::Error, "broken reward"), 1);
}

TEST(On0TimeScaleHandler, AnEntryWithoutAnActionIsRemovedWithoutEffect) {
    EngineHarness run;
    On0TimeScaleHandler* handler = On0TimeScaleHandler::Instance();
    handler->Run(std::function<void()>{});
    handler->Run(0.0f, std::function<void()>{});
    run.Frame();
    run.Frame();

    int ran = 0;
    handler->Run([&] { ++ran; });
    run.Frame();  // reached at once: the empty entries have left the queue
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(run.log().Lines().empty());
}

TEST(On0TimeScaleHandler, DeactivateLeavesTheRunnerRunning) {
    EngineHarness run;
    On0TimeScaleHandler* handler = On0TimeScaleHandler::Instance();
    handler->Deactivate();
    int ran = 0;
    handler->Run([&] { ++ran; });
    run.Frame();
    EXPECT_EQ(ran, 1);
}

TEST(On0TimeScaleHandler, EveryRunStartsWithoutAHandler) {
    On0TimeScaleHandler* first = nullptr;
    {
        EngineHarness run;
        first = On0TimeScaleHandler::Instance();
        ASSERT_NE(first, nullptr);
    }
    EngineHarness run;
    EXPECT_TRUE(run.runtime().FindObjectsOfType<On0TimeScaleHandler>().empty());
    On0TimeScaleHandler* second = On0TimeScaleHandler::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(run.runtime().FindObjectsOfType<On0TimeScaleHandler>().size(), 1u);
    int ran = 0;
    second->Run([&] { ++ran; });
    run.Frame();
    EXPECT_EQ(ran, 1);
}

}  // namespace
