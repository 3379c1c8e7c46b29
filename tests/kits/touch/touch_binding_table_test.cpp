// The binding table: each device's events reach the right names, and the table only names what
// the layer defines.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "kits/touch/touch_binding_table.h"
#include "kits/touch/touch_names.h"
#include "support/engine_fixture.h"

namespace {

using touch_controls::Apply;
using touch_controls::Device;
using touch_controls::GetControls;
using touch_controls::InputEvent;

using BindingTableTest = testing_support::EngineTest;

// Feeds device events through Apply into the control layer, reads the results back by control
// name, and then checks the binding table as plain data. The event tests take the run's controls,
// apply a device, code and value, and compare what the named button or axis reads. They step a
// frame first where a press edge or a per-frame amount must show. The last two tests apply no
// events: they walk Bindings() and the text of DescribeBindings().
TEST_F(BindingTableTest, EachDeviceFeedsItsNames) {
    // Held rows are checked through GetButton and GetButtonDown, Raw rows through GetAxisRaw
    // against the expected number.
    enum Read { Held, Raw };
    const struct Case {
        Device device;
        const char* code;
        // The value as the device reports it, before the binding scales or flips it: a mouse dx of
        // 10 reads as 1, and a dy of 10 reads as -1.
        float value;
        const char* name;
        Read read;
        float expected;  // 1 = held for buttons
    } cases[] = {
        {Device::Keyboard, "key:W", 1, "Forward", Held, 1},
        {Device::Keyboard, "key:Up", 1, "Forward", Held, 1},
        {Device::Keyboard, "key:A", 1, "Left", Held, 1},
        {Device::Keyboard, "key:S", 1, "Back", Held, 1},
        {Device::Keyboard, "key:Right", 1, "Right", Held, 1},
        {Device::Keyboard, "key:Space", 1, "Jump", Held, 1},
        {Device::Keyboard, "key:C", 1, "Crouch", Held, 1},
        {Device::Keyboard, "key:Left Shift", 1, "Sprint", Held, 1},
        {Device::Keyboard, "key:R", 1, "Reload", Held, 1},
        {Device::Keyboard, "key:Escape", 1, "Pause", Held, 1},
        {Device::Keyboard, "key:P", 1, "Pause", Held, 1},
        {Device::Keyboard, "key:1", 1, "Select Weapon 1", Held, 1},
        {Device::Keyboard, "key:0", 1, "Select Weapon 0", Held, 1},
        {Device::Mouse, "mouse:dx", 10, "Mouse X", Raw, 1},
        {Device::Mouse, "mouse:dy", 10, "Mouse Y", Raw, -1},  // down the screen looks down
        {Device::Mouse, "mouse:wheel", 1, "Mouse Scroll Wheel", Raw, 1},
        {Device::Mouse, "mouse:left", 1, "Fire", Held, 1},
        {Device::Mouse, "mouse:right", 1, "Zoom", Held, 1},
        {Device::Gamepad, "pad:leftx", 0.5f, "Joystick Move X", Raw, 0.5f},
        {Device::Gamepad, "pad:lefty", 0.5f, "Joystick Move Y", Raw, -0.5f},
        {Device::Gamepad, "pad:rightx", -0.25f, "Joystick Look X", Raw, -0.25f},
        {Device::Gamepad, "pad:righty", -1, "Joystick Look Y", Raw, 1},
        {Device::Gamepad, "pad:righttrigger", 0.75f, "Xbox R Trigger", Raw, 0.75f},
        {Device::Gamepad, "pad:lefttrigger", 0.5f, "Xbox L Trigger", Raw, 0.5f},
        {Device::Gamepad, "pad:dpleft", 1, "Xbox Dpad X", Raw, -1},
        {Device::Gamepad, "pad:dpup", 1, "Xbox Dpad Y", Raw, 1},
        {Device::Gamepad, "pad:a", 1, "Jump", Held, 1},
        {Device::Gamepad, "pad:b", 1, "Crouch", Held, 1},
        {Device::Gamepad, "pad:x", 1, "Reload", Held, 1},
        {Device::Gamepad, "pad:y", 1, "Select Next Weapon", Held, 1},
        {Device::Gamepad, "pad:start", 1, "Pause", Held, 1},
        {Device::Gamepad, "pad:leftstick", 1, "Sprint", Held, 1},
        {Device::Touch, "touch:movex", -0.5f, "Joystick Move X", Raw, -0.5f},
        {Device::Touch, "touch:movey", -1, "Joystick Move Y", Raw, 1},  // pushed up the screen
        {Device::Touch, "touch:lookx", 0.5f, "Joystick Look X", Raw, 0.5f},
        {Device::Touch, "touch:looky", 0.5f, "Joystick Look Y", Raw, -0.5f},
        {Device::Touch, "touch:fire", 1, "Fire", Held, 1},
        {Device::Touch, "touch:jump", 1, "Jump", Held, 1},
        {Device::Touch, "touch:crouch", 1, "Crouch", Held, 1},
        {Device::Touch, "touch:zoom", 1, "Zoom", Held, 1},
        {Device::Touch, "touch:reload", 1, "Reload", Held, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto& controls = GetControls(runtime());
        // Raw rows never send their input back to 0, so the 0.5 from "pad:leftx" would otherwise
        // still be on the axis in later rows. The step after the release lets its own edges pass
        // before the row's event is fed.
        controls.ReleaseAll();
        Step();
        Apply(controls, {c.device, c.code, c.value});
        // Press edges and mouse amounts show up in the frame after they are fed, so both kinds of
        // row need this step before reading.
        Step();
        if (c.read == Held) {
            EXPECT_TRUE(controls.GetButton(c.name));
            EXPECT_TRUE(controls.GetButtonDown(c.name));
            // A value of 0 is the release. No frame is stepped before the next check, so GetButton
            // has to follow the fed state at once.
            Apply(controls, {c.device, c.code, 0});
            EXPECT_FALSE(controls.GetButton(c.name)) << "released with the input";
        } else {
            EXPECT_FLOAT_EQ(controls.GetAxisRaw(c.name), c.expected);
        }
    }
}

TEST_F(BindingTableTest, AnEventFromAnotherDeviceOrAnUnboundCodeFeedsNothing) {
    auto& controls = GetControls(runtime());
    // "key:W" is bound, but only for the keyboard, so the lookup has to match device and code
    // together.
    Apply(controls, {Device::Mouse, "key:W", 1});
    Apply(controls, {Device::Keyboard, "key:F12", 1});
    Step();
    EXPECT_FALSE(controls.GetButton("Forward"));
    // An event without a binding is dropped silently, unlike an unknown control name, which logs a
    // warning.
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 0);
}

// W and Up both feed "Forward". With both down, letting go of Up leaves W holding it, and only W's
// release frees it. The last three rows press Up twice, as key repeat does, and release it once:
// the button must come free, so holders are told apart by input and not counted by presses.
TEST_F(BindingTableTest, AButtonStaysHeldWhileAnyOfItsInputsHoldsIt) {
    auto& controls = GetControls(runtime());
    const struct Press {
        Device device;
        const char* code;
        float value;
        bool forward;  // "Forward" held after the event
    } presses[] = {
        {Device::Keyboard, "key:W", 1, true},   {Device::Keyboard, "key:Up", 1, true},
        {Device::Keyboard, "key:Up", 0, true},  {Device::Keyboard, "key:W", 0, false},
        {Device::Keyboard, "key:Up", 1, true},  {Device::Keyboard, "key:Up", 1, true},
        {Device::Keyboard, "key:Up", 0, false},
    };
    for (const Press& s : presses) {
        SCOPED_TRACE(testing::Message() << s.code << " " << s.value);
        Apply(controls, {s.device, s.code, s.value});
        Step();
        EXPECT_EQ(controls.GetButton("Forward"), s.forward);
    }
    // Focus lost while W is down: W's release never arrives, and must not keep the walk going.
    Apply(controls, {Device::Keyboard, "key:W", 1});
    controls.ReleaseAll();
    Apply(controls, {Device::Keyboard, "key:Up", 1});
    // If ReleaseAll cleared the button but still remembered W as a holder, this release would
    // leave "Forward" held by W.
    Apply(controls, {Device::Keyboard, "key:Up", 0});
    Step();
    EXPECT_FALSE(controls.GetButton("Forward"));
}

TEST_F(BindingTableTest, TheDpadFollowsTheDirectionPressedLast) {
    auto& controls = GetControls(runtime());
    // This local type hides the fixture's Step(), so no frame passes in this test; the raw axis is
    // read straight after each event.
    const struct Step {
        const char* code;
        float value;
        float axis;
    } steps[] = {
        {"pad:dpright", 1, 1},
        {"pad:dpleft", 1, -1},
        {"pad:dpright", 0, -1},  // the old direction lets go without dropping the new one
        {"pad:dpleft", 0, 0},
    };
    for (const auto& step : steps) {
        Apply(controls, {Device::Gamepad, step.code, step.value});
        // Right gives 1, then left replaces it with -1. Right's release finds the axis showing
        // left and leaves it alone, and left's own release brings it to 0.
        EXPECT_EQ(controls.GetAxisRaw("Xbox Dpad X"), step.axis) << step.code << " " << step.value;
    }
}

TEST_F(BindingTableTest, TheTableNamesOnlyDefinedNamesAndTheKeyboardReachesEveryButton) {
    auto& controls = GetControls(runtime());
    std::set<std::string> keyboardButtons;
    std::set<std::string> codes;
    for (const auto& binding : touch_controls::Bindings()) {
        SCOPED_TRACE(std::string(binding.code));
        // A misspelled name in the table would otherwise surface only when somebody used that
        // input.
        EXPECT_TRUE(controls.Defines(binding.name));
        const std::string code(binding.code);
        // insert() reports false for a key already present. The device name is part of the key, so
        // the same code may appear under two devices but not twice under one.
        EXPECT_TRUE(
            codes.insert(std::string(touch_controls::DeviceName(binding.device)) + code).second)
            << "bound twice";
        if (binding.device == Device::Keyboard) keyboardButtons.insert(std::string(binding.name));
    }
    // Each button needs a keyboard binding except "Fire" and "Zoom", which the left and right
    // mouse buttons feed.
    for (auto name : touch_controls::kButtonNames) {
        EXPECT_TRUE(keyboardButtons.count(std::string(name)) || name == "Fire" || name == "Zoom")
            << name << " has no key";
    }
}

TEST_F(BindingTableTest, TheDescriptionHasOneRowPerBinding) {
    const std::string text = touch_controls::DescribeBindings();
    std::size_t rows = 0;
    for (char c : text) rows += c == '\n';
    // Each binding takes one line, and the table has two lines besides them, so the newline count
    // is the number of bindings plus 2.
    EXPECT_EQ(rows, touch_controls::Bindings().size() + 2) << text;
    // The three rows looked up cover the three wordings of the last column: a button, a scaled
    // per-frame amount, and an axis held at a fixed value.
    EXPECT_NE(text.find("| keyboard | `key:W` | Forward | button |"), std::string::npos);
    EXPECT_NE(text.find("| mouse | `mouse:dy` | Mouse Y | per-frame amount × -0.1 |"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("| gamepad | `pad:dpleft` | Xbox Dpad X | axis held at -1 |"),
              std::string::npos);
}

}  // namespace
