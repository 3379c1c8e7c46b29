#include "world/on0_time_scale_handler.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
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

TEST(On0TimeScaleHandler, EntriesDueAtTheSameStepRunInQueueOrderWhateverTheirDelays) {
    EngineHarness run;
    On0TimeScaleHandler* handler = On0TimeScaleHandler::Instance();
    std::vector<std::string> order;
    const auto note = [&](const char* name) { return [&order, name] { order.push_back(name); }; };
    handler->Run(0.5f, note("a: 0.5 s"));
    handler->Run(note("b: at once"));
    handler->Run(0.25f, note("c: 0.25 s"));
    handler->Run(0.0f, note("d: no delay"));
    handler->Run(note("e: at once"));

    run.FrameAt(0.1);  // first seen: a due at 0.6, c at 0.35
    EXPECT_EQ(order, (std::vector<std::string>{"b: at once", "d: no delay", "e: at once"}));
    run.FrameAt(1.0);  // both due by now: queue order, not the order of their due times
    EXPECT_EQ(order, (std::vector<std::string>{"b: at once", "d: no delay", "e: at once",
                                               "a: 0.5 s", "c: 0.25 s"}));
}

TEST(On0TimeScaleHandler, AnActionQueuedByAnActionRunsWhenTheStepReachesItsPosition) {
    struct Case {
        const char* label;
        std::optional<float> aheadDelay;  // an entry queued behind the outer action, if any
        int stepsUntilRun;
    };
    for (const Case c :
         {Case{"alone: right after the action that queued it", {}, 2},
          Case{"behind a waiting entry: reached in the same step", 100.0f, 1},
          Case{"right after an entry that ran too: waits for the next step", 0.0f, 2}}) {
        SCOPED_TRACE(c.label);
        EngineHarness run;
        On0TimeScaleHandler* handler = On0TimeScaleHandler::Instance();
        bool inner = false;
        bool innerRanInsideOuter = false;
        handler->Run([&] {
            handler->Run([&] { inner = true; });
            innerRanInsideOuter = inner;
        });
        if (c.aheadDelay) handler->Run(*c.aheadDelay, [] {});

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

TEST(On0TimeScaleHandler, AnActionThatQueuesItselfAgainRunsOncePerStepAndTheFrameEnds) {
    EngineHarness run;
    On0TimeScaleHandler* handler = On0TimeScaleHandler::Instance();
    int polls = 0;
    std::function<void()> poll = [&] {
        ++polls;
        handler->Run(poll);
    };
    handler->Run(poll);

    run.Step(3);
    EXPECT_EQ(polls, 3);
}

TEST(On0TimeScaleHandler, ATimeThatIsNotFiniteIsLoggedAndItsActionRunsAtTheNextStep) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    using Queue = std::function<void(On0TimeScaleHandler&, std::function<void()>)>;
    const auto dueAt = [](float due) {
        return [due](On0TimeScaleHandler& h, std::function<void()> a) {
            TimeScaleHandlerData entry(2.0f, std::move(a));
            entry.inisialTime = due;
            h.Run(entry);
        };
    };
    struct Case {
        const char* label;
        Queue queue;
        const char* logged;
    };
    const Case cases[] = {
        {"delay NaN", [=](On0TimeScaleHandler& h, auto a) { h.Run(kNaN, a); }, "delay is not"},
        {"delay +inf", [=](On0TimeScaleHandler& h, auto a) { h.Run(kInf, a); }, "(inf)"},
        {"delay -inf", [=](On0TimeScaleHandler& h, auto a) { h.Run(-kInf, a); }, "(-inf)"},
        {"due at NaN", dueAt(kNaN), "due time is not"},
        {"due at +inf", dueAt(kInf), "(inf)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EngineHarness run;
        On0TimeScaleHandler* handler = On0TimeScaleHandler::Instance();
        int ran = 0;
        c.queue(*handler, [&] { ++ran; });
        EXPECT_EQ(run.log().Count(LogLevel::Error, "On0TimeScaleHandler"), 1);
        EXPECT_EQ(run.log().Count(LogLevel::Error, c.logged), 1);
        EXPECT_EQ(ran, 0);
        run.Frame();
        EXPECT_EQ(ran, 1);
        run.Step(3);
        EXPECT_EQ(ran, 1);
    }
}

TEST(On0TimeScaleHandler, AHugeFiniteDelayIsKeptAndHoldsNothingElseBack) {
    for (const float delay : {1e6f, 1e30f, std::numeric_limits<float>::max()}) {
        SCOPED_TRACE(delay);
        EngineHarness run;
        On0TimeScaleHandler* handler = On0TimeScaleHandler::Instance();
        bool waiting = false;
        bool behind = false;
        handler->Run(delay, [&] { waiting = true; });
        handler->Run([&] { behind = true; });
        run.Frame();
        run.FrameAt(100000);
        EXPECT_FALSE(waiting);
        EXPECT_TRUE(behind);
        EXPECT_TRUE(run.log().Lines().empty());
    }
}

TEST(On0TimeScaleHandler, AnActionThatDestroysTheHandlerEndsTheStep) {
    EngineHarness run;
    On0TimeScaleHandler* handler = On0TimeScaleHandler::Instance();
    std::vector<std::string> ran;
    handler->Run([&] { ran.push_back("before"); });
    handler->Run([&] {
        ran.push_back("destroys");
        run.runtime().DestroyImmediately(handler->object());
    });
    handler->Run([&] { ran.push_back("after"); });
    run.Step(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"before", "destroys"}));
    EXPECT_TRUE(run.log().Lines().empty());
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

    run.Frame();

    EXPECT_EQ(failures, 2);
    EXPECT_EQ(ran, (std::vector<std::string>{"after", "last"}));
    for (int i = 0; i < 5; ++i) run.Frame();
    EXPECT_EQ(failures, 2);  // not tried again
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
