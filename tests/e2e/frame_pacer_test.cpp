// The desktop's frame pacing: frames keep the target rate on average, and a late frame moves the
// schedule on rather than being made up for.

#include <gtest/gtest.h>

#include "app/frame_pacer.h"

namespace {

TEST(FramePacer, KeepsTheRateAndMovesOnAfterALateFrame) {
    app::FramePacer pacer;
    // At 10 frames a second. One call a frame: `now` is when the host asks (the last frame
    // done), `wait` what it is told to sleep before the next one.
    const struct Step {
        double now, wait;
    } steps[] = {
        {0.0, 0},      // the first frame starts at once
        {0.03, 0.07},  // the next is due at 0.1; the host oversleeps to 0.102
        {0.13, 0.07},  // still due at 0.2, not a period after 0.102
        {0.33, 0},     // a slow frame: due at 0.3, the next starts at once...
        {0.36, 0.04},  // ...and the one after is due at 0.4 again
        {0.75, 0},     // far behind (due at 0.5): the schedule moves on to now
        {0.76, 0.09},  // due at 0.85, without rushing through 0.6 and 0.7
    };
    for (const auto& step : steps) {
        EXPECT_NEAR(pacer.Delay(step.now, 10), step.wait, 1e-9) << step.now;
    }
}

TEST(FramePacer, ARateChangeAppliesFromTheNextFrame) {
    app::FramePacer pacer;
    EXPECT_EQ(pacer.Delay(0, 30), 0);
    EXPECT_NEAR(pacer.Delay(0, 30), 1.0 / 30, 1e-9);
    EXPECT_NEAR(pacer.Delay(1.0 / 30, 60), 1.0 / 60, 1e-9);
    EXPECT_NEAR(pacer.Delay(0.05, 0), 1.0 - 0.05 + 1.0 / 30 + 1.0 / 60, 1e-9) << "0 reads as 1";
}

}  // namespace
