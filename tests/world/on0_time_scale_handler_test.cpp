/*
 * Checks when queued actions run, in which order, and what happens when they fail, queue more work
 * or destroy the handler. The engine tests build an EngineHarness, fetch the handler through
 * Instance(), queue entries with Run and step frames by hand, while the actions record their runs
 * in local variables. Most expected orders follow from one rule: a finished entry leaves the queue
 * at once, the next one slides into its position, and the step moves on past it. PlainRunner
 * spells that rule out, and the long random test compares the handler with it step by step.
 */
#include "world/on0_time_scale_handler.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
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
    // Only a delay of exactly 0 is changed, to -1: the due time is then a second before the step
    // that first sees the entry, so it passes a strict "due before now" check at once. A negative
    // delay does so unchanged.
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
    // The ref is taken while the duplicate still exists; after the frame `later` would refer to a
    // destroyed component, whereas the ref can still be tested.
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
        // At scale 0 game time stands still, so a runner that counted scaled time would never find
        // the entry due.
        run.runtime().time().SetTimeScale(0);
        On0TimeScaleHandler* handler = On0TimeScaleHandler::Instance();
        int ran = 0;
        c.queue(*handler, [&] { ++ran; });
        EXPECT_EQ(ran, 0);  // queued, not run on the caller's stack
        run.Frame();
        EXPECT_EQ(ran, 1);
        // Two more frames show that the entry left the queue instead of firing in each step.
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

    // These times are exact in binary, so at 2.5 the clock equals the due time 0.5 + 2.0 with no
    // rounding, and the strict comparison keeps the entry waiting.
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
    // Default construction bypasses the constructor that turns 0 into -1. The entry first seen at
    // 1.0 is due at 1.0, and 1.0 < 1.0 is false however often that time repeats; 1.01 is the first
    // later time.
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
    // All three are due at the first step, so only the way the queue closes up decides the order.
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
    // Alone, the outer action leaves position 0 and the inner one takes it, but the step goes on
    // to position 1 and ends. With the 100 s entry behind it, that entry slides to position 0 and
    // the inner action is at position 1, the next one examined.
    for (const Case c : {Case{"alone: lands in the freed position", false, 2},
                         Case{"behind a waiting entry: reached in the same step", true, 1}}) {
        SCOPED_TRACE(c.label);
        EngineHarness run;
        On0TimeScaleHandler* handler = On0TimeScaleHandler::Instance();
        bool inner = false;
        bool innerRanInsideOuter = false;
        handler->Run([&] {
            handler->Run([&] { inner = true; });
            // Read straight after the inner Run, this would be true if Run called the action on
            // the spot.
            innerRanInsideOuter = inner;
        });
        if (c.entryAhead) handler->Run(100.0f, [] {});

        int steps = 0;
        // The limit of 5 turns an action that never runs into a failure instead of an endless
        // loop.
        while (!inner && steps < 5) {
            run.Frame();
            ++steps;
        }
        EXPECT_FALSE(innerRanInsideOuter);
        EXPECT_TRUE(inner);
        EXPECT_EQ(steps, c.stepsUntilRun);
    }
}

// The runner's rule written the plain way, one position at a time: an unseen entry gets its due
// time, a due entry runs and leaves the queue, and the entry that moves into its position is only
// examined at the next step; what an action queues joins the end of the queue.
class PlainRunner {
  public:
    struct Entry {
        float remaining;  // as TimeScaleHandlerData keeps it
        int id;
        // -1 marks an entry that no step has seen yet, like inisialTime in the real data.
        float due = -1;
    };
    std::vector<Entry> queue;
    std::vector<std::vector<Entry>> queuedBy;  // by id: what that action queues when it runs

    std::vector<int> Step(float now) {
        std::vector<int> ran;
        // The size is read again on each pass, so entries added by an action during this step can
        // still be reached in it.
        for (std::size_t i = 0; i < queue.size(); ++i) {
            Entry& entry = queue[i];
            if (entry.due == -1) entry.due = now + entry.remaining;
            if (!(entry.due < now)) continue;
            // Copied before the erase, which shifts the later entries down and leaves `entry` no
            // longer naming the one that ran.
            const int id = entry.id;
            ran.push_back(id);
            queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
            // Added after the erase: if the erased entry was the last, the first addition lands at
            // position i, which ++i then passes over until the next step.
            for (const Entry& next : queuedBy[static_cast<std::size_t>(id)]) queue.push_back(next);
        }
        return ran;
    }
};

// Hundreds of entries with every kind of delay, some of whose actions queue more, run step by
// step in the plain rule's order.
TEST(On0TimeScaleHandler, ALongQueueRunsInTheOrderOfThePlainPositionByPositionRule) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        // A fixed seed lets a failing queue be produced again.
        std::mt19937 random(seed);
        // -10: queued to run at the next step; -1: a delay of 0; then delays in seconds.
        const float kinds[] = {-10.0f, -1.0f, 0.03f, 0.1f, 0.5f};
        PlainRunner plain;
        // A lambda can't call itself by name, so it is handed to itself as `self`.
        const auto make = [&](int depth, auto& self) -> PlainRunner::Entry {
            const int id = static_cast<int>(plain.queuedBy.size());
            // The slot is added before any child is made, so an id is always its own index in
            // queuedBy.
            plain.queuedBy.emplace_back();
            const PlainRunner::Entry entry{kinds[random() % 5], id};
            // An entry above depth 3 gets one child with a chance of 5 in 20 and another with 1 in
            // 20, so none, one or two; the depth limit keeps the chains finite.
            const unsigned children =
                depth < 3 ? (random() % 20 < 5 ? 1 : 0) + (random() % 20 == 0 ? 1 : 0) : 0;
            for (unsigned c = 0; c < children; ++c) {
                const PlainRunner::Entry child = self(depth + 1, self);
                // Indexed afresh after the recursion, because the children's emplace_back may have
                // moved the outer vector's elements.
                plain.queuedBy[static_cast<std::size_t>(id)].push_back(child);
            }
            return entry;
        };
        for (int i = 0; i < 400; ++i) plain.queue.push_back(make(0, make));

        EngineHarness run;
        On0TimeScaleHandler* handler = On0TimeScaleHandler::Instance();
        std::vector<int> ran;
        std::function<void(const PlainRunner::Entry&)> post = [&](const PlainRunner::Entry& e) {
            TimeScaleHandlerData data;
            // Set directly, since the delay constructor would turn a 0 into -1; the handler and
            // the plain rule thus start from the same number.
            data.remainingTime = e.remaining;
            // The id is copied because `e` may refer to an entry of plain.queue, which plain.Step
            // erases while the action is still waiting.
            data.action = [&, id = e.id] {
                ran.push_back(id);
                for (const auto& next : plain.queuedBy[static_cast<std::size_t>(id)]) post(next);
            };
            handler->Run(std::move(data));
        };
        for (const auto& entry : plain.queue) post(entry);

        for (int step = 1; step <= 64; ++step) {
            run.Frame();
            const float now = static_cast<float>(run.runtime().time().UnscaledTimeNow());
            // The exchange takes this step's ids and leaves `ran` empty, so a difference is
            // reported at the step where it arises. plain.Step changes only its own queue, never
            // the queuedBy lists that the real actions read.
            EXPECT_EQ(std::exchange(ran, {}), plain.Step(now)) << "step " << step;
        }
        // An empty queue shows that the comparison reached the last entry and did not stop with
        // work still waiting.
        EXPECT_TRUE(plain.queue.empty());
    }
}

TEST(On0TimeScaleHandler, AnActionThatQueuesItselfAgainRunsOncePerStepAndTheFrameEnds) {
    EngineHarness run;
    On0TimeScaleHandler* handler = On0TimeScaleHandler::Instance();
    int polls = 0;
    // Queued again while alone, the action lands in the position just freed and is passed over
    // until the next step: three steps, three polls.
    std::function<void()> poll = [&] {
        ++polls;
        handler->Run(poll);
    };
    handler->Run(poll);

    run.Step(3);
    EXPECT_EQ(polls, 3);
}

TEST(On0TimeScaleHandler, AnActionThatQueuesTwoMoreEachTimeCannotHoldAStepForEver) {
    EngineHarness run;
    On0TimeScaleHandler* handler = On0TimeScaleHandler::Instance();
    int runs = 0;
    // Each run removes one entry and adds two, so the queue grows as fast as the step advances:
    // after position 0 it holds 2, after position 1 it holds 3. Under the plain rule alone the
    // step would never reach the end, so the handler has to cut it off.
    std::function<void()> spread = [&] {
        ++runs;
        handler->Run(spread);
        handler->Run(spread);
    };
    handler->Run(spread);
    run.Frame();
    const int firstStep = runs;
    EXPECT_GT(firstStep, 1) << "what its actions queue is still reached in the step";
    EXPECT_LT(firstStep, 1000) << "but only so far";
    run.Frame();
    EXPECT_GT(runs, firstStep) << "the rest waits for the next step";
}

TEST(On0TimeScaleHandler, ATimeThatIsNotFiniteIsLoggedAndItsActionRunsAtTheNextStep) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    using Queue = std::function<void(On0TimeScaleHandler&, std::function<void()>)>;
    const auto dueAt = [](float due) {
        return [due](On0TimeScaleHandler& h, std::function<void()> a) {
            TimeScaleHandlerData entry(2.0f, std::move(a));
            // Overwrites the "not seen yet" mark, so the entry arrives with its due time already
            // fixed and the delay of 2 plays no part.
            entry.inisialTime = due;
            h.Run(entry);
        };
    };
    struct Case {
        const char* label;
        Queue queue;
        const char* logged;
    };
    // A comparison with NaN is false and no clock reaches +inf, so under the plain "due before
    // now" check such entries would wait for ever.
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
        // Counted before the first frame: the error is logged when the entry is queued, once,
        // while the action itself waits for the step.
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
        // 100000 s is still well short of the smallest delay, 1e6 s. Adding the time of the first
        // step to the largest float rounds back to it rather than to infinity, so that due time
        // stays finite too.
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
    handler->Run([&] {
        ran.push_back("destroys");
        // The handler goes away while its own step is still running, so the step must not go on to
        // the queue when this action returns.
        run.runtime().DestroyImmediately(handler->object());
    });
    handler->Run(0.0f, [&] { ran.push_back("in the freed position"); });
    handler->Run([&] { ran.push_back("reached after it"); });
    // Without the destruction the third entry would run in the first step and the second in the
    // next, so two steps give both the chance to show up.
    run.Step(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"destroys"}));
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
        // Not a std::exception, so it has no message to log and only a catch-all handler can stop
        // it.
        throw 42;
    });
    handler->Run([&] { ran.push_back("last"); });

    // Three steps are enough: the first runs both failing actions, as each "ran" entry slides into
    // a freed position; the second runs "after" and the third "last".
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
    // Two frames are needed: removing the first empty entry moves the second into its position,
    // where it waits for the next step. Calling an empty std::function would throw, and the log
    // check at the end would show it.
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
    // Called before anything is queued, so both queuing and running are shown to work after it.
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
    // Looked up before Instance() is called, since that call would itself make a handler. The two
    // pointers are not compared, because a new object may get the old one's address.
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
