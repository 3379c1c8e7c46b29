// The touch-controls layer: the names the game reads, press and release edges by frame, smoothed
// and raw axes, pointer deltas, and one layer per run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/touch_controls.h"
#include "support/engine_fixture.h"

namespace {

using testing_support::Callback;
using testing_support::EngineTest;
using touch_controls::GetControls;

// The game's input component reads exactly these, by kind.
const std::vector<std::string> kGameAxes = {
    "Joystick Move X", "Joystick Move Y", "Joystick Look X",    "Joystick Look Y",
    "Mouse X",         "Mouse Y",         "Xbox R Trigger",     "Xbox L Trigger",
    "Xbox Dpad X",     "Xbox Dpad Y",     "Mouse Scroll Wheel",
};
// Builds the list on each call: the fixed names first, then the numbered weapon slots. The
// spellings are the contract with the game, so a name changed here has to change in the layer's
// definitions too, or the test below fails on it.
std::vector<std::string> GameButtons() {
    std::vector<std::string> names = {"Left",
                                      "Right",
                                      "Forward",
                                      "Back",
                                      "Fire",
                                      "Zoom",
                                      "Reload",
                                      "Fire Mode",
                                      "Jump",
                                      "Crouch",
                                      "Prone",
                                      "Sprint",
                                      "Lean Left",
                                      "Lean Right",
                                      "Use",
                                      "Toggle Camera",
                                      "Throw Grenade",
                                      "Melee Attack",
                                      "Toggle Flashlight",
                                      "Holster Weapon",
                                      "Drop Weapon",
                                      "Bullet Time",
                                      "Toggle Deadzone Aiming",
                                      "Help",
                                      "Main Menu",
                                      "Pause",
                                      "Select Next Weapon",
                                      "Select Previous Weapon",
                                      "Select Next Grenade"};
    // The bound is inclusive, so slots 0 to 9 add ten names, "Select Weapon 0" to "Select Weapon
    // 9".
    for (int slot = 0; slot <= 9; ++slot) names.push_back("Select Weapon " + std::to_string(slot));
    return names;
}

using TouchControlsTest = EngineTest;

// Defines takes a name without saying which kind it is, so each name is also written and read back
// through the calls of its own kind. An axis defined as a button would pass the first check and
// then read as 0.
TEST_F(TouchControlsTest, EveryNameTheGameReadsIsDefinedAsItsKind) {
    auto& controls = GetControls(runtime());
    for (const auto& axis : kGameAxes) {
        SCOPED_TRACE(axis);
        EXPECT_TRUE(controls.Defines(axis));
        controls.SetAxis(axis, 0.5f);
        // No frame runs between the write and the read: the raw value is visible at once. The
        // exact comparison holds because 0.5 has an exact float form.
        EXPECT_EQ(controls.GetAxisRaw(axis), 0.5f);
    }
    for (const auto& button : GameButtons()) {
        SCOPED_TRACE(button);
        EXPECT_TRUE(controls.Defines(button));
        controls.SetButton(button, true);
        EXPECT_TRUE(controls.GetButton(button));
    }
    // Counted before the misspelt name is tried, so whatever that lookup may log cannot disturb
    // the zero.
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 0);
    EXPECT_FALSE(controls.Defines("Jumpp"));
}

// A name of the wrong kind is treated like an unknown one: it reads as false or 0 and earns a
// warning. The report is kept per name, so "Jumpp" is written, read and then looked up, and still
// counts one warning.
TEST_F(TouchControlsTest, UnknownNamesReadAsNothingAndAreReportedOnce) {
    auto& controls = GetControls(runtime());
    controls.SetButton("Jumpp", true);
    EXPECT_FALSE(controls.GetButton("Jumpp"));
    EXPECT_FALSE(controls.GetButton("Mouse X")) << "an axis is no button";
    EXPECT_EQ(controls.GetAxis("Fire"), 0.0f) << "a button is no axis";
    EXPECT_EQ(log().Count(engine::LogLevel::Warning, "Jumpp"), 1);
    EXPECT_EQ(log().Count(engine::LogLevel::Warning, "Mouse X"), 1);

    // Looked up once: the same, and the name's report is not made again.
    const touch_controls::ButtonSlot* unknown = controls.FindButtonSlot("Jumpp");
    // The null result is then passed to the reads on purpose. They answer false or 0 for it, so a
    // caller may look a name up once, keep the pointer and read through it without a check.
    EXPECT_EQ(unknown, nullptr);
    EXPECT_FALSE(controls.GetButton(unknown));
    EXPECT_FALSE(controls.GetButtonDown(unknown));
    EXPECT_EQ(controls.FindAxisSlot("Fire"), nullptr);
    EXPECT_EQ(controls.GetAxis(controls.FindAxisSlot("Fire")), 0.0f);
    // "Steer" is first met here, which shows that a lookup reports an unknown name by itself,
    // without any read or write before it.
    EXPECT_EQ(controls.FindAxisSlot("Steer"), nullptr);
    EXPECT_EQ(log().Count(engine::LogLevel::Warning, "Jumpp"), 1);
    EXPECT_EQ(log().Count(engine::LogLevel::Warning, "Steer"), 1);
}

// Each row feeds the button, runs one frame and compares all three reads. Held is a state that
// lasts, while down and up are true for a single frame. A tap is the odd case: held is already
// false, yet both edges are true in the same frame.
TEST_F(TouchControlsTest, EdgesBelongToTheFrameAfterTheFeed) {
    // What is fed before each frame, and what the frame reads.
    enum Feed { None, Press, Release, Tap };
    struct Frame {
        Feed feed;
        bool held, down, up;
    };
    const struct Case {
        const char* name;
        std::vector<Frame> frames;
    } cases[] = {
        {"press, hold, release",
         {{Press, true, true, false},
          {None, true, false, false},
          {None, true, false, false},
          {Release, false, false, true},
          {None, false, false, false}}},
        {"a tap between two frames is still one press",
         {{Tap, false, true, true}, {None, false, false, false}}},
        {"pressing a held button makes no new edge",
         {{Press, true, true, false}, {Press, true, false, false}}},
        {"releasing a free button makes no edge", {{Release, false, false, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& controls = GetControls(runtime());
        controls.ReleaseAll();
        // The cases share one run, and the third ends with Jump held. Letting go of it makes an up
        // edge, and this frame uses it up. Without it the fourth case, which releases a free
        // button, would read up as true.
        Step();
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            SCOPED_TRACE(i);
            const Frame& frame = c.frames[i];
            // A tap passes both conditions, so the press and the release are fed before the same
            // frame. The press has to come first; the other way round the button would stay held.
            if (frame.feed == Press || frame.feed == Tap) controls.SetButton("Jump", true);
            if (frame.feed == Release || frame.feed == Tap) controls.SetButton("Jump", false);
            Step();
            EXPECT_EQ(controls.GetButton("Jump"), frame.held);
            EXPECT_EQ(controls.GetButtonDown("Jump"), frame.down);
            EXPECT_EQ(controls.GetButtonUp("Jump"), frame.up);
            // The same by the name looked up once.
            const touch_controls::ButtonSlot* jump = controls.FindButtonSlot("Jump");
            EXPECT_EQ(controls.GetButton(jump), frame.held);
            EXPECT_EQ(controls.GetButtonDown(jump), frame.down);
            EXPECT_EQ(controls.GetButtonUp(jump), frame.up);
        }
    }
}

// The callback reads before it presses, and its count already includes the running call. Frame 1
// reads false and then presses, frame 2 reads true, and frame 3 reads false because the button is
// still held but its edge is over.
TEST_F(TouchControlsTest, APressFedDuringAFrameIsDownInTheNextOne) {
    auto& controls = GetControls(runtime());
    std::vector<bool> downs;
    auto& bot = Record("bot");
    bot.On(Callback::Frame, [&](testing_support::Recorder& self) {
        downs.push_back(controls.GetButtonDown("Fire"));
        if (self.Count(Callback::Frame) == 1) controls.SetButton("Fire", true);
    });
    Step(3);
    EXPECT_EQ(downs, (std::vector<bool>{false, true, false}));
}

TEST_F(TouchControlsTest, SmoothedAxesFollowTheRawValueOnUnscaledTime) {
    // kFrame is 1/32 s, so each frame moves a smoothed axis by 3/32.
    constexpr float kStep = touch_controls::kSmoothingPerSecond / 32;
    // With a step of 0.09375, two frames of rising give 0.1875, and one frame of falling from 1
    // gives 0.90625. Reaching 0.5 takes six frames, so ten show that it does not overshoot. A
    // reversal drops to 0 first and then takes one step, giving -0.09375 rather than 0.90625.
    const struct Case {
        const char* name;
        float from;  // held long enough to be reached
        float to;
        int frames;
        float smoothed;
    } cases[] = {
        {"rises at the fixed rate", 0, 1, 2, 2 * kStep},
        {"reaches the value and stops", 0, 0.5f, 10, 0.5f},
        {"falls at the fixed rate", 1, 0.5f, 1, 1 - kStep},
        {"snaps to 0 on release", 1, 0, 1, 0},
        {"starts from 0 on a reversal", 1, -1, 1, -kStep},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& controls = GetControls(runtime());
        controls.SetAxis("Joystick Move X", c.from);
        // Climbing from 0 to 1 takes eleven frames, so twenty settle the axis whatever the case
        // before left on it. The assertion after it stops the test if the start was not reached,
        // as the later numbers would mean nothing.
        Step(20);
        ASSERT_FLOAT_EQ(controls.GetAxis("Joystick Move X"), c.from);
        controls.SetAxis("Joystick Move X", c.to);
        Step(c.frames);
        EXPECT_FLOAT_EQ(controls.GetAxis("Joystick Move X"), c.smoothed);
        // The raw value is the target itself after any number of frames; smoothing touches GetAxis
        // alone.
        EXPECT_EQ(controls.GetAxisRaw("Joystick Move X"), c.to);
        // The same by the name looked up once.
        const touch_controls::AxisSlot* move = controls.FindAxisSlot("Joystick Move X");
        EXPECT_FLOAT_EQ(controls.GetAxis(move), c.smoothed);
        EXPECT_EQ(controls.GetAxisRaw(move), c.to);
    }
    // A frozen game still has a moving stick: menus and pause screens are driven by it.
    auto& controls = GetControls(runtime());
    controls.SetAxis("Joystick Look Y", 0);
    runtime().time().SetTimeScale(0);
    // Runs one frame with the time scale already at 0, so the frame measured next is frozen from
    // its start. Smoothing on scaled time would leave the axis at 0 there instead of one step up.
    Step();
    controls.SetAxis("Joystick Look Y", 1);
    Step();
    EXPECT_FLOAT_EQ(controls.GetAxis("Joystick Look Y"), kStep);
}

// Deltas fed before one frame are summed, 1.5 + 2.0 = 3.5, and are gone a frame later unless fed
// again. Both reads give the full sum at once, where a smoothed axis would have moved by only
// 0.09375.
TEST_F(TouchControlsTest, PointerDeltasAddUpForOneFrameAndAreNotSmoothed) {
    auto& controls = GetControls(runtime());
    controls.AddAxisDelta("Mouse X", 1.5f);
    controls.AddAxisDelta("Mouse X", 2.0f);
    Step();
    EXPECT_EQ(controls.GetAxisRaw("Mouse X"), 3.5f);
    EXPECT_EQ(controls.GetAxis("Mouse X"), 3.5f);
    controls.AddAxisDelta("Mouse Scroll Wheel", -1);
    Step();
    EXPECT_EQ(controls.GetAxisRaw("Mouse X"), 0.0f) << "no motion since the last frame";
    EXPECT_EQ(controls.GetAxis("Mouse Scroll Wheel"), -1.0f);
    Step();
    EXPECT_EQ(controls.GetAxis("Mouse Scroll Wheel"), 0.0f);
}

TEST_F(TouchControlsTest, ReleaseAllLetsGoOfEverything) {
    auto& controls = GetControls(runtime());
    controls.SetButton("Fire", true);
    controls.SetAxis("Joystick Move Y", 1);
    // Long enough for the smoothed axis to climb all the way to 1, so the zeros below come from
    // the release and not from an axis that had barely moved.
    Step(20);
    controls.ReleaseAll();
    Step();
    EXPECT_FALSE(controls.GetButton("Fire"));
    // Letting go of everything still counts as a release: code waiting for the up edge gets it in
    // the next frame.
    EXPECT_TRUE(controls.GetButtonUp("Fire"));
    EXPECT_EQ(controls.GetAxis("Joystick Move Y"), 0.0f);
    EXPECT_EQ(controls.GetAxisRaw("Joystick Move Y"), 0.0f);
}

// Holds are kept per source, so two keys on Forward are two holds and each must let go by itself.
// AnyHeld follows each call at once; no frame is run in this test.
TEST_F(TouchControlsTest, AnythingHeldIsSeenUntilTheLastHoldLetsGo) {
    auto& controls = GetControls(runtime());
    EXPECT_FALSE(controls.AnyHeld());
    controls.SetButtonFrom("Forward", "key:W", true);
    controls.SetButtonFrom("Forward", "key:Up", true);
    controls.SetButton("Fire", true);
    controls.SetButtonFrom("Forward", "key:W", false);
    controls.SetButton("Fire", false);
    EXPECT_TRUE(controls.AnyHeld()) << "the Up arrow still holds Forward";
    controls.SetButtonFrom("Forward", "key:Up", false);
    controls.SetButton("Fire", false);  // letting go of a free button changes nothing
    EXPECT_FALSE(controls.AnyHeld());

    controls.SetAxis("Joystick Move X", 0.4f);
    // Moving an axis from one value to another, even across 0, is still the same hold. That is why
    // a single 0 further down is enough to end it.
    controls.SetAxis("Joystick Move X", -0.2f);
    controls.SetAxis("Joystick Look Y", 1);
    controls.SetAxis("Joystick Look Y", 0);
    EXPECT_TRUE(controls.AnyHeld());
    controls.SetAxis("Joystick Move X", 0);
    EXPECT_FALSE(controls.AnyHeld());
    controls.AddAxisDelta("Mouse X", 3);
    EXPECT_FALSE(controls.AnyHeld()) << "pointer motion is no hold";

    controls.SetAxis("Joystick Move Y", 1);
    controls.SetButton("Jump", true);
    controls.ReleaseAll();
    EXPECT_FALSE(controls.AnyHeld());
    // Pressing again after ReleaseAll has to count as a new hold, which it would not if the
    // earlier one had left anything behind.
    controls.SetButton("Jump", true);
    EXPECT_TRUE(controls.AnyHeld());
}

TEST_F(TouchControlsTest, EachRunHasAFreshLayer) {
    GetControls(runtime()).SetButton("Sprint", true);
    Restart();
    // The layer is fetched again through the new run. A reference kept from before Restart would
    // not do, as the layer goes with its run.
    EXPECT_FALSE(GetControls(runtime()).GetButton("Sprint"));
}

}  // namespace
