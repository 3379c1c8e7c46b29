// The clocks as components read them: scaled against unscaled, the frame cap, when a time-scale
// change applies, the smoothed delta, and real time read live.

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

using testing_support::Callback;
using testing_support::EngineHarness;
using testing_support::EngineTest;
using testing_support::Recorder;

TEST(TimeTest, ScaledClocksFollowTheTimeScaleAndTheCapUnscaledOnesDoNot) {
    struct Case {
        const char* name;
        double timeScale;
        double frameSeconds;
        double frameDelta;  // expected after each of 4 frames
    };
    const Case cases[] = {
        {"real time", 1.0, 0.25, 0.25},
        {"half speed", 0.5, 0.25, 0.125},
        {"frozen", 0.0, 0.25, 0.0},
        {"a long frame is capped", 1.0, 0.5, 1.0 / 3.0},
        {"the cap holds at double speed", 2.0, 0.25, 1.0 / 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case starts the clocks at zero, so the totals below belong to one
        // case alone.
        EngineHarness engine;
        engine.runtime().time().SetTimeScale(c.timeScale);
        engine.Step(4, c.frameSeconds);
        const auto& time = engine.runtime().time();
        // The cap applies after scaling: 0.25 s at double speed is 0.5, cut to 1/3, just like a
        // real frame of 0.5 s at normal speed.
        EXPECT_DOUBLE_EQ(time.frameDelta(), c.frameDelta);
        // The total adds up the capped deltas, so four frames of 0.5 s give 4/3 s here but 2 s on
        // the unscaled clock.
        EXPECT_DOUBLE_EQ(time.time(), 4 * c.frameDelta);
        EXPECT_DOUBLE_EQ(time.unscaledFrameDelta(), c.frameSeconds) << "never capped";
        EXPECT_DOUBLE_EQ(time.unscaledTime(), 4 * c.frameSeconds);
        EXPECT_EQ(time.frameCount(), 4);
    }
}

using TimeScaleTest = EngineTest;

TEST_F(TimeScaleTest, AChangeAppliesFromTheNextFrame) {
    auto& recorder = Record("a");
    // No frame can yield -1, so a late callback that never ran would show up in the check.
    double lateDelta = -1;
    recorder.On(Callback::Frame, [](Recorder& self) { self.runtime().time().SetTimeScale(0); });
    recorder.On(Callback::LateFrame,
                [&](Recorder& self) { lateDelta = self.runtime().time().frameDelta(); });
    Step();
    EXPECT_DOUBLE_EQ(lateDelta, kFrame) << "the frame already sampled keeps its time";
    const double frozenAt = runtime().time().time();
    Step(3);
    // The late callback has overwritten the value in the frames since, and now reads the zero
    // scale.
    EXPECT_DOUBLE_EQ(lateDelta, 0.0);
    EXPECT_DOUBLE_EQ(runtime().time().time(), frozenAt);
}

TEST_F(TimeScaleTest, NegativeScalesAreIgnored) {
    runtime().time().SetTimeScale(0.5);
    runtime().time().SetTimeScale(-1);
    // The bad value leaves the last good scale in place. It is not clamped to zero, which would
    // freeze the game.
    EXPECT_DOUBLE_EQ(runtime().time().timeScale(), 0.5);
}

TEST_F(TimeScaleTest, SmoothedDeltaEqualsTheDeltaAtASteadyRateAndFollowsAChange) {
    const auto& time = runtime().time();
    for (int i = 0; i < 10; ++i) {
        Step();
        // Checked from the very first frame: the average must start at the delta itself, not climb
        // up from zero.
        EXPECT_NEAR(time.smoothedFrameDelta(), kFrame, 1e-12);
    }
    double previous = time.smoothedFrameDelta();
    for (int i = 0; i < 100; ++i) {
        Step(1, 2 * kFrame);
        // The small slack allows equal neighbouring values once the average has settled and
        // rounding is all that moves it.
        EXPECT_GT(time.smoothedFrameDelta(), previous - 1e-12) << "climbs without overshooting";
        EXPECT_LE(time.smoothedFrameDelta(), 2 * kFrame + 1e-12);
        previous = time.smoothedFrameDelta();
    }
    EXPECT_NEAR(time.smoothedFrameDelta(), 2 * kFrame, 1e-9);
}

TEST_F(TimeScaleTest, RealTimeSinceStartIsReadLiveTheOthersAtTheFrameStart) {
    auto& recorder = Record("a");
    // Both starting values are wrong answers, so the test fails if the callback does not run.
    double liveGain = 0;
    double sampledGain = 1;
    recorder.On(Callback::Frame, [&](Recorder& self) {
        const auto& time = self.runtime().time();
        const double live = time.UnscaledTimeNow();
        const double sampled = time.unscaledTime();
        clock().Advance(0.5);  // as a slow callback would take
        liveGain = time.UnscaledTimeNow() - live;
        sampledGain = time.unscaledTime() - sampled;
    });
    Step();
    // The live reading sees the half second that passed inside the callback, while the sampled one
    // stays fixed for the frame.
    EXPECT_DOUBLE_EQ(liveGain, 0.5);
    EXPECT_DOUBLE_EQ(sampledGain, 0.0);
}

}  // namespace
