// The idle close on the virtual clock: the app quits 360 s after the last input and not while
// input keeps coming, and in the background the rest of the idle time is handed to the Android
// side, which is told to cancel when the app comes back.
#include "device/close_on_idle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/device_run.h"
#include "platform/touch_controls.h"

namespace {

using Halvane::CloseOnIdle;
using testing_support::DeviceRun;

class CloseOnIdleTest : public ::testing::Test, public DeviceRun {
  protected:
    using DeviceRun::Run;
    CloseOnIdle& Make() {
        auto& idle = runtime().CreateObject("CloseOnIdle").AddComponent<CloseOnIdle>();
        Frame();
        return idle;
    }
    bool Quit() { return runtime().application().quitRequested(); }
    std::vector<std::string> Handed() {
        std::vector<std::string> handed;
        for (const std::string& call : side->calls()) {
            if (call.starts_with("ReadyToClose") || call.starts_with("CancelToClose")) {
                handed.push_back(call);
            }
        }
        return handed;
    }
};

TEST_F(CloseOnIdleTest, QuitsSixMinutesAfterTheLastInput) {
    Make();
    Run(359.5);
    EXPECT_FALSE(Quit());
    Run(1);
    EXPECT_TRUE(Quit());
    EXPECT_TRUE(log().Contains("aaaInteracted_Bef close"));
}

TEST_F(CloseOnIdleTest, EveryKindOfInputStartsTheIdleTimeAgain) {
    Make();
    auto& controls = touch_controls::GetControls(runtime());
    Run(300);
    controls.SetButton("Fire", true);  // held from here on: a finger on the screen
    Run(300);
    EXPECT_FALSE(Quit());
    controls.SetButton("Fire", false);
    Run(300);
    controls.AddAxisDelta("Mouse X", 2);  // the mouse moved the view
    Run(300);
    runtime().application().NotePlayerInput();  // a click the host took
    Run(359);
    EXPECT_FALSE(Quit());
    Run(2);
    EXPECT_TRUE(Quit());
}

TEST(CloseOnIdleDelayTest, TheBackgroundGetsTheRestOfTheIdleTimeInWholeSeconds) {
    struct Case {
        double idleBeforePause;
        std::int64_t delay;
    };
    // 100.4 s left, 0.3 s left, the moment passed while the frame loop did not run.
    const Case cases[] = {{259.6, 100000}, {359.7, 1000}, {365, 1000}};
    for (const Case& c : cases) {
        DeviceRun run;
        auto& idle = run.runtime().CreateObject("CloseOnIdle").AddComponent<CloseOnIdle>();
        const double start = run.runtime().time().UnscaledTimeNow();
        EXPECT_EQ(idle.CloseDelayMilliseconds(start + c.idleBeforePause), c.delay)
            << c.idleBeforePause;
    }
}

TEST_F(CloseOnIdleTest, GoingToTheBackgroundHandsTheCloseOverAndComingBackCancelsIt) {
    Make();
    Run(259.6);
    runtime().SetAppPaused(true);
    Frame();
    runtime().SetAppPaused(false);
    Frame();
    EXPECT_EQ(Handed(), (std::vector<std::string>{"ReadyToClose(100000)", "CancelToClose()"}));
    // Coming back starts a whole idle time again.
    Run(359);
    EXPECT_FALSE(Quit());
    Run(2);
    EXPECT_TRUE(Quit());
}

}  // namespace
