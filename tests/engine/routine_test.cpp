// Timed routines on both clocks, nesting, stopping with their owner, and delayed calls.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/routine.h"
#include "engine/runtime_internal.h"
#include "support/engine_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing_support::Callback;
using testing_support::CallbackLog;
using testing_support::EngineHarness;
using testing_support::EngineTest;
using testing_support::Recorder;

// Coroutine parameters are copied into the routine's frame, so these take what they touch by
// pointer and outlive the call that made them.
template <class Wait>
engine::Routine AwaitThenNoteFrame(Wait wait, const engine::Time* time, long long* frame) {
    // The frame number is written only once the wait is over, so a caller that still finds its own
    // start value knows the routine is waiting.
    co_await std::move(wait);
    *frame = time->frameCount();
}

// The name is taken by value because the second line is built after the caller's string may be
// gone; the log is a pointer and must outlive the routine.
engine::Routine MarkAround(CallbackLog* log, std::string name) {
    log->Add(name + ".start");
    co_await engine::NextFrame();
    log->Add(name + ".end");
}

// Never ends by itself, so it runs until something stops it. The increment follows the wait:
// starting it adds nothing, and the count equals the number of frames that resumed it.
engine::Routine TickEveryFrame(int* ticks) {
    for (;;) {
        co_await engine::NextFrame();
        ++*ticks;
    }
}

using RoutineTest = EngineTest;

TEST_F(RoutineTest, StartRunsToTheFirstWaitAndNextFrameResumesBetweenFrameAndLate) {
    auto& recorder = Record("a", /*listEveryFrame=*/true);
    // Drops the lines from creating and enabling the recorder, so the next Take shows what
    // starting the routine did by itself.
    calls.Take();
    const auto handle = recorder.StartRoutine(MarkAround(&calls, "r"));
    EXPECT_THAT(calls.Take(), ElementsAre("r.start"));
    EXPECT_FALSE(handle.IsDone());
    Step();
    // The place of "r.end" is the point of this test: after the component's frame call and before
    // its late one, so late-frame code sees what routines did in the same frame.
    EXPECT_THAT(calls.Take(),
                ElementsAre("a.first", "a.physics", "a.frame", "r.end", "a.late", "a.draw"));
    EXPECT_TRUE(handle.IsDone());
}

// A quarter second takes 8 frames at normal speed, so one step is 1/32 s. At half speed a step
// adds 1/64 s of scaled time and the same wait takes 16. At time scale 0 scaled time stands still
// and that wait never ends, while unscaled waits and NextFrame are not held up.
TEST(RoutineWaitTest, EachWaitResumesInTheFrameItsClockReachesTheDeadline) {
    using Start = std::function<engine::Routine(const engine::Time*, long long*)>;
    struct Case {
        const char* name;
        double timeScale;
        Start start;
        long long frame;  // the frame it resumes in; 0 = not within 64 frames
    };
    const Case cases[] = {
        {"scaled seconds", 1.0,
         [](auto* t, auto* f) { return AwaitThenNoteFrame(engine::WaitScaledSeconds{0.25}, t, f); },
         8},
        {"scaled seconds at half speed", 0.5,
         [](auto* t, auto* f) { return AwaitThenNoteFrame(engine::WaitScaledSeconds{0.25}, t, f); },
         16},
        {"scaled seconds at time scale 0", 0.0,
         [](auto* t, auto* f) { return AwaitThenNoteFrame(engine::WaitScaledSeconds{0.25}, t, f); },
         0},
        {"zero scaled seconds wait a frame", 1.0,
         [](auto* t, auto* f) { return AwaitThenNoteFrame(engine::WaitScaledSeconds{0}, t, f); },
         1},
        {"real seconds", 1.0,
         [](auto* t, auto* f) {
             return AwaitThenNoteFrame(engine::WaitUnscaledSeconds{0.25}, t, f);
         },
         8},
        {"real seconds at time scale 0", 0.0,
         [](auto* t, auto* f) {
             return AwaitThenNoteFrame(engine::WaitUnscaledSeconds{0.25}, t, f);
         },
         8},
        {"next frame", 0.0,
         [](auto* t, auto* f) { return AwaitThenNoteFrame(engine::NextFrame{}, t, f); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each row starts the frame count afresh, so the expected frames are
        // absolute numbers.
        EngineHarness engine;
        engine.runtime().time().SetTimeScale(c.timeScale);
        long long frame = 0;
        engine.Record("a").StartRoutine(c.start(&engine.runtime().time(), &frame));
        // Zero can mark "not resumed yet" because no row expects frame 0: even a wait of zero
        // seconds resumes in frame 1. The limit of 64 frames ends the row whose wait never
        // finishes.
        for (int i = 0; i < 64 && frame == 0; ++i) engine.Step();
        EXPECT_EQ(frame, c.frame);
    }
}

TEST_F(RoutineTest, WaitUntilGoesOnAtOnceWhenItHoldsElseChecksEveryFrame) {
    auto& recorder = Record("a");
    bool ready = true;
    // Starts at -1 rather than 0, since frame 0 is a real answer here: the condition already holds
    // and the routine runs through before any step.
    long long frame = -1;
    // Captures the flag by reference, so each check reads its present value and the test can flip
    // it between steps.
    const auto condition = [&ready] { return ready; };
    recorder.StartRoutine(
        AwaitThenNoteFrame(engine::WaitUntil{condition}, &runtime().time(), &frame));
    EXPECT_EQ(frame, 0) << "no frame is spent on a condition that already holds";

    ready = false;
    frame = -1;
    recorder.StartRoutine(
        AwaitThenNoteFrame(engine::WaitUntil{condition}, &runtime().time(), &frame));
    // Frames 1 to 3 find the condition false. It turns true before the next step, so the routine
    // goes on in frame 4.
    Step(3);
    EXPECT_EQ(frame, -1);
    ready = true;
    Step();
    EXPECT_EQ(frame, 4);
}

// Awaits itself down to depth 0, which awaits the innermost routine. With depth 2 the log reads in
// 2, in 1, in 0, then out 0, out 1, out 2 as each level hands control back to the one awaiting it.
engine::Routine Nested(CallbackLog* log, int depth, engine::Routine (*innermost)(CallbackLog*)) {
    log->Add("in " + std::to_string(depth));
    if (depth == 0) {
        co_await innermost(log);
    } else {
        co_await Nested(log, depth - 1, innermost);
    }
    log->Add("out " + std::to_string(depth));
}

// The co_return is what makes this function a coroutine, as it has no wait. It covers awaiting a
// routine that ends without ever being suspended.
engine::Routine NoWait(CallbackLog* log) {
    log->Add("work");
    co_return;
}

engine::Routine TwoFrames(CallbackLog* log) {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    log->Add("work");
}

engine::Routine QuarterSecond(CallbackLog* log) {
    co_await engine::WaitScaledSeconds{0.25};
    log->Add("work");
}

TEST(RoutineNestingTest, AwaitingRoutinesGoOnInTheFrameTheAwaitedOneEnds) {
    struct Case {
        const char* name;
        engine::Routine (*innermost)(CallbackLog*);
        int frames;  // frames until the outermost routine has ended
    };
    const Case cases[] = {
        {"no wait at all", NoWait, 0},
        {"two frames", TwoFrames, 2},
        {"a quarter second", QuarterSecond, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness engine;
        CallbackLog lines;
        const auto handle = engine.Record("a").StartRoutine(Nested(&lines, 2, c.innermost));
        // With no wait at all the whole chain has ended inside StartRoutine, so there is no
        // unfinished state to look at.
        if (c.frames > 0) {
            // Stops one frame short of the end to show that nothing has unwound yet. The next step
            // must then finish the innermost routine and all three levels above it, without a
            // frame lost per level.
            engine.Step(c.frames - 1);
            EXPECT_FALSE(handle.IsDone());
            EXPECT_THAT(lines.lines(), ElementsAre("in 2", "in 1", "in 0"));
            engine.Step();
        }
        EXPECT_THAT(lines.lines(),
                    ElementsAre("in 2", "in 1", "in 0", "work", "out 0", "out 1", "out 2"));
        EXPECT_TRUE(handle.IsDone());
        // A finished chain must leave nothing behind in the scheduler, including the awaited
        // routines.
        EXPECT_EQ(engine::RuntimeInternals::scheduler(engine.runtime()).RoutineCount(), 0u);
    }
}

// Stays suspended at this await for good, since the awaited routine has no end. Stopping the outer
// one is thus the only way to stop the ticks.
engine::Routine AwaitTicking(int* ticks) {
    co_await TickEveryFrame(ticks);
}

TEST_F(RoutineTest, StoppingARoutineStopsTheRoutineItAwaits) {
    auto& recorder = Record("a");
    int ticks = 0;
    const auto handle = recorder.StartRoutine(AwaitTicking(&ticks));
    Step(2);
    recorder.StopRoutine(handle);
    Step(2);
    // Two ticks come from the frames before the stop. A third would mean the inner routine
    // outlived the one awaiting it.
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(engine::RuntimeInternals::scheduler(runtime()).RoutineCount(), 0u);
}

TEST(RoutineOwnerTest, StopsWithItsObjectOrComponentButNotWhenMerelyDisabled) {
    using Act = std::function<void(EngineHarness&, Recorder&, const engine::RoutineHandle&)>;
    struct Case {
        const char* name;
        Act act;
        int ticks;  // after 2 frames, the act, then 3 more frames
    };
    // The counts tell when each act takes hold. 5 is 2 + 3 frames, so the routine was never
    // stopped. 2 means it stopped at once. 3 means Destroy waits for the end of the next frame, so
    // the routine is resumed one last time.
    const Case cases[] = {
        {"component disabled", [](auto&, auto& r, auto&) { r.SetEnabled(false); }, 5},
        {"object deactivated", [](auto&, auto& r, auto&) { r.object().SetActive(false); }, 2},
        {"parent deactivated", [](auto&, auto& r, auto&) { r.object().parent()->SetActive(false); },
         2},
        {"component destroyed", [](auto& e, auto& r, auto&) { e.runtime().Destroy(r); }, 3},
        {"object destroyed", [](auto& e, auto& r, auto&) { e.runtime().Destroy(r.object()); }, 3},
        {"parent destroyed immediately",
         [](auto& e, auto& r, auto&) { e.runtime().DestroyImmediately(*r.object().parent()); }, 2},
        {"stopped", [](auto&, auto& r, auto& h) { r.StopRoutine(h); }, 2},
        {"all stopped", [](auto&, auto& r, auto&) { r.StopAllRoutines(); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness engine;
        auto& parent = engine.runtime().CreateObject("parent");
        auto& recorder = engine.Record("a");
        recorder.object().SetParent(&parent);
        int ticks = 0;
        const auto handle = recorder.StartRoutine(TickEveryFrame(&ticks));
        // Taken before the act, because several rows destroy the component and the plain reference
        // must not be used after that.
        const auto reference = recorder.ref<Recorder>();
        engine.Step(2);
        c.act(engine, recorder, handle);
        engine.Step(3);
        EXPECT_EQ(ticks, c.ticks);
        // A count of 5 marks the one row whose routine survives; in the others the handle must
        // report the end, even where the owner is gone.
        EXPECT_EQ(handle.IsDone(), c.ticks != 5);
        // Coming back does not bring a stopped routine back.
        if (auto* alive = reference.Get()) {
            // Reactivates both the object and its parent, so one piece of code undoes whichever of
            // them the row switched off.
            alive->object().SetActive(true);
            alive->object().parent()->SetActive(true);
        }
        engine.Step();
        EXPECT_EQ(ticks, c.ticks == 5 ? 6 : c.ticks);
    }
}

engine::Routine Never(CallbackLog* log) {
    log->Add("ran");
    co_return;
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
    auto& recorder = Record("a");
    recorder.object().SetActive(false);
    const auto handle = recorder.StartRoutine(Never(&calls));
    // A refused start still returns a handle, and that handle already reads as done, so a caller
    // waiting for it does not wait forever.
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(log().Count(engine::LogLevel::Error, "inactive"), 1);
    calls.Take();
    Step();
    EXPECT_THAT(calls.lines(), IsEmpty());
}

// The flags choose how the object ends and whether that happens inside StartRoutine or in a later
// resume. After DestroyImmediately the self pointer is dead, so from there on the code touches
// nothing but the log.
engine::Routine EndOwnObject(CallbackLog* log, EngineHarness* engine, Recorder* self, bool destroy,
                             bool waitFirst) {
    if (waitFirst) co_await engine::NextFrame();
    log->Add("before");
    if (destroy) {
        engine->runtime().DestroyImmediately(self->object());
    } else {
        self->object().SetActive(false);
    }
    log->Add("after");  // runs on to the next wait, as code between waits is one piece
    co_await engine::NextFrame();
    log->Add("resumed");
}

TEST(RoutineSelfTest, EndingItsOwnObjectFromInsideStopsItCleanly) {
    for (const bool destroy : {false, true}) {
        for (const bool waitFirst : {false, true}) {
            SCOPED_TRACE(std::string(destroy ? "destroys" : "deactivates") +
                         (waitFirst ? " when resumed" : " when started"));
            EngineHarness engine;
            CallbackLog lines;
            auto& recorder = engine.Record("a");
            const auto handle =
                recorder.StartRoutine(EndOwnObject(&lines, &engine, &recorder, destroy, waitFirst));
            engine.Step(3);
            EXPECT_TRUE(handle.IsDone());
            // "after" shows that the routine's own frame, which holds its parameters, stays usable
            // until the next wait; the missing "resumed" shows that it is not continued past that
            // wait.
            EXPECT_THAT(lines.lines(), ElementsAre("before", "after"));
        }
    }
}

engine::Routine Throws() {
    // Waits first so that the error arises while the engine resumes the routine in Step, not
    // inside StartRoutine.
    co_await engine::NextFrame();
    throw std::runtime_error("out of ammunition");
}

TEST_F(RoutineTest, AnErrorInsideARoutineEndsItAndIsLogged) {
    const auto handle = Record("a").StartRoutine(Throws());
    Step();
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(log().Count(engine::LogLevel::Error, "out of ammunition"), 1);
}

TEST(DelayedCallTest, CountsItsOwnClockAndRepeats) {
    enum class Clock { Scaled, Unscaled };
    struct Case {
        const char* name;
        Clock clock;
        double timeScale;
        double repeatEvery;
        std::vector<long long> frames;  // frames it ran in, within 32
    };
    // A delay of 0.25 s is due in frame 8, or in frame 16 at half speed. A repeat interval of 0
    // means a single call; with 0.25 the calls follow at 8, 16, 24 and 32, the last in the final
    // frame stepped.
    const Case cases[] = {
        {"once", Clock::Scaled, 1.0, 0, {8}},
        {"half speed", Clock::Scaled, 0.5, 0, {16}},
        {"time scale 0", Clock::Scaled, 0.0, 0, {}},
        {"repeating", Clock::Scaled, 1.0, 0.25, {8, 16, 24, 32}},
        {"repeating at time scale 0", Clock::Scaled, 0.0, 0.25, {}},
        {"unscaled at time scale 0", Clock::Unscaled, 0.0, 0, {8}},
        {"unscaled repeating at half speed", Clock::Unscaled, 0.5, 0.25, {8, 16, 24, 32}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness engine;
        engine.runtime().time().SetTimeScale(c.timeScale);
        std::vector<long long> frames;
        auto& time = engine.runtime().time();
        auto& recorder = engine.Record("a");
        const auto call = [&] { frames.push_back(time.frameCount()); };
        if (c.clock == Clock::Scaled) {
            recorder.CallAfterScaled(0.25, call, c.repeatEvery);
        } else {
            recorder.CallAfterUnscaled(0.25, call, c.repeatEvery);
        }
        engine.Step(32);
        EXPECT_EQ(frames, c.frames);
    }
}

TEST_F(RoutineTest, DelayedCallsRunWhileInactiveAndEndWithTheComponent) {
    auto& kept = Record("a");
    auto& destroyed = Record("b");
    auto& cancelled = Record("c");
    int keptCalls = 0;
    int otherCalls = 0;
    kept.CallAfterScaled(0.25, [&] { ++keptCalls; });
    destroyed.CallAfterScaled(
        0.25, [&] { ++otherCalls; }, 0.25);
    cancelled.CallAfterScaled(
        0.25, [&] { ++otherCalls; }, 0.25);
    kept.object().SetActive(false);
    runtime().Destroy(destroyed);
    cancelled.CancelCalls();
    // Sixteen frames are half a second: the single call is due in frame 8, and either repeating
    // call would have run in frames 8 and 16 had it not been ended.
    Step(16);
    EXPECT_EQ(keptCalls, 1);
    EXPECT_EQ(otherCalls, 0);
}

TEST_F(RoutineTest, ARepeatingCallCanCancelItself) {
    auto& recorder = Record("a");
    int made = 0;
    recorder.CallAfterScaled(
        0.25,
        [&] {
            // Cancels from inside the running call, at its second run in frame 16. The 64 frames
            // stepped leave room for eight runs, so a cancel without effect would show.
            if (++made == 2) recorder.CancelCalls();
        },
        0.25);
    Step(64);
    EXPECT_EQ(made, 2);
}

}  // namespace
