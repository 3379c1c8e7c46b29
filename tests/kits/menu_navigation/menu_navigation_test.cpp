// Playing the screens with a pad or the keys: which inputs move, press and go back, that the
// first input only shows the focus, held directions repeating, and the hunt's pause.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "kits/menu_navigation/menu_navigation.h"
#include "kits/touch/touch_binding_table.h"
#include "support/engine_fixture.h"
#include "support/ui_scene.h"

namespace {

using touch_controls::Device;
using touch_controls::InputEvent;
using touch_controls::MenuNavigation;

// A column of buttons on an 800 × 600 screen, "B0" at the top; "Back" leads back and "Pause"
// stands for the hunt's pause button.
class MenuNavigationTest : public testing_support::EngineTest {
  protected:
    MenuNavigationTest() {
        runtime().application().SetScreenSize(800, 600);
        canvas_ = &testing_support::AddCanvas(runtime(), "Canvas").object();
        for (int i = 0; i < 5; ++i)
            AddButton("B" + std::to_string(i), 500.0f - 80.0f * static_cast<float>(i));
        AddButton("Back", 20);
        AddButton("Pause", 560);
        pause_ = canvas_->children().back();
        pause_->SetActive(false);
    }

    void AddButton(const std::string& name, float y) {
        engine::Object& object =
            testing_support::AddElement(*canvas_, name, {{350, y}, {100, 40}}).object();
        object.AddComponent<engine::Image>();
        auto& button = object.AddComponent<engine::Button>();
        button.operation = name;
        button.onClick().AddListener([this, name] { clicked_ += name + ";"; });
    }

    // Feeds the events between frames, then runs a frame and the navigation after it.
    void Frame(std::initializer_list<InputEvent> events = {}, bool navigating = true) {
        auto& controls = touch_controls::GetControls(runtime());
        for (const InputEvent& event : events) touch_controls::Apply(controls, event);
        Step();
        navigation_.Update(runtime(), controls, navigating);
    }
    // A press and release in two frames.
    void Tap(Device device, const std::string& code, float value = 1) {
        Frame({{device, code, value}});
        Frame({{device, code, 0}});
    }
    std::string Shown() const {
        const engine::Object* object = navigation_.shownFocus();
        return object ? object->name() : "none";
    }

    MenuNavigation navigation_{
        {[](std::string_view operation) { return operation == "Back"; }, "Pause"}};
    engine::Object* canvas_ = nullptr;
    engine::Object* pause_ = nullptr;
    std::string clicked_;
};

using enum Device;

TEST_F(MenuNavigationTest, TheFirstInputOnlyShowsTheFocusThenEachSourceMovesIt) {
    Frame();
    EXPECT_EQ(Shown(), "none") << "hidden until the player navigates";
    Tap(Gamepad, "pad:dpdown");
    EXPECT_EQ(Shown(), "B0") << "shown where it starts, not moved";

    struct Case {
        Device device;
        const char* code;
        float value;
        const char* to;
    };
    const Case cases[] = {
        {Gamepad, "pad:dpdown", 1, "B1"},
        {Gamepad, "pad:lefty", 0.8f, "B2"},
        {Keyboard, "key:Down", 1, "B3"},
        {Keyboard, "key:S", 1, "B4"},
        {Gamepad, "pad:dpup", 1, "B3"},
        {Gamepad, "pad:lefty", -0.8f, "B2"},
        {Keyboard, "key:Up", 1, "B1"},
        {Keyboard, "key:W", 1, "B0"},
        // A thumb resting short of half way is not a push.
        {Gamepad, "pad:lefty", 0.4f, "B0"},
    };
    for (const Case& c : cases) {
        Tap(c.device, c.code, c.value);
        EXPECT_EQ(Shown(), c.to) << c.code << " " << c.value;
    }
    EXPECT_EQ(clicked_, "");
}

TEST_F(MenuNavigationTest, PressingClicksTheFocusedButtonAndGoingBackClicksTheWayBack) {
    Tap(Gamepad, "pad:a");
    EXPECT_EQ(clicked_, "") << "the first press only shows the focus";
    Tap(Gamepad, "pad:dpdown");
    Tap(Gamepad, "pad:a");
    Tap(Keyboard, "key:Space");
    Tap(Keyboard, "key:Return");
    EXPECT_EQ(clicked_, "B1;B1;B1;");

    clicked_.clear();
    Tap(Gamepad, "pad:b");
    Tap(Keyboard, "key:Escape");
    Tap(Gamepad, "pad:start");
    EXPECT_EQ(clicked_, "Back;Back;Back;") << "wherever the focus is";
    EXPECT_EQ(Shown(), "B1");
}

TEST_F(MenuNavigationTest, AHeldDirectionRepeatsAfterADelay) {
    Tap(Gamepad, "pad:dpdown");  // shows the focus on B0
    const double frame = EngineHarness::kFrame;
    Frame({{Gamepad, "pad:dpdown", 1}});
    EXPECT_EQ(Shown(), "B1");
    // Held through the delay: one more step when it has passed, then one per interval.
    const int delayFrames = static_cast<int>(MenuNavigation::kRepeatDelay / frame);
    for (int i = 0; i < delayFrames - 1; ++i) Frame();
    EXPECT_EQ(Shown(), "B1");
    Frame();
    Frame();
    EXPECT_EQ(Shown(), "B2");
    const int intervalFrames = static_cast<int>(MenuNavigation::kRepeatInterval / frame) + 1;
    for (int i = 0; i < intervalFrames; ++i) Frame();
    EXPECT_EQ(Shown(), "B3");
    Frame({{Gamepad, "pad:dpdown", 0}});
    for (int i = 0; i < 2 * intervalFrames; ++i) Frame();
    EXPECT_EQ(Shown(), "B3") << "released: no more steps";
}

TEST_F(MenuNavigationTest, ADirectionHeldFromTheHuntWaitsToBeLetGo) {
    Tap(Gamepad, "pad:dpdown");  // shows the focus on B0
    // Walking backwards in the hunt, then the pause panel opens with the stick still held.
    Frame({{Gamepad, "pad:lefty", 1}}, false);
    for (int i = 0; i < 10; ++i) Frame({}, false);
    for (int i = 0; i < 64; ++i) Frame();
    EXPECT_EQ(Shown(), "B0") << "two seconds of a held stick moved nothing";
    Frame({{Gamepad, "pad:lefty", 0}});
    Tap(Gamepad, "pad:dpdown");
    EXPECT_EQ(Shown(), "B1") << "let go, directions count again";
}

TEST_F(MenuNavigationTest, AThumbOnTheDiagonalKeepsOneDirection) {
    Tap(Gamepad, "pad:dpdown");  // shows the focus on B0
    // Down and right about equally, the stronger one changing from frame to frame.
    for (int i = 0; i < 10; ++i) {
        const float wobble = i % 2 ? -0.02f : 0.02f;
        Frame({{Gamepad, "pad:lefty", 0.7f + wobble}, {Gamepad, "pad:leftx", 0.7f - wobble}});
    }
    EXPECT_EQ(Shown(), "B1") << "one step, not one per flip";
}

TEST_F(MenuNavigationTest, WhileTheHuntIsPlayedNothingNavigatesAndStartPauses) {
    Tap(Gamepad, "pad:dpdown");
    pause_->SetActive(true);
    for (const char* code : {"pad:dpdown", "pad:a", "pad:b"}) {
        Frame({{Gamepad, code, 1}}, false);
        Frame({{Gamepad, code, 0}}, false);
    }
    EXPECT_EQ(clicked_, "");
    EXPECT_EQ(Shown(), "none") << "no focus is drawn over the hunt";

    Frame({{Gamepad, "pad:start", 1}}, false);
    Frame({{Gamepad, "pad:start", 0}}, false);
    Frame({{Keyboard, "key:Escape", 1}}, false);
    EXPECT_EQ(clicked_, "Pause;Pause;");
    Frame({}, true);
    EXPECT_EQ(Shown(), "B0") << "back on the screens, the focus shows again, kept where it was";
}

TEST_F(MenuNavigationTest, UsingThePointerHidesTheFocusUntilTheNextNavigation) {
    Tap(Gamepad, "pad:dpdown");
    Tap(Gamepad, "pad:dpdown");
    navigation_.HideFocus();
    Frame();
    EXPECT_EQ(Shown(), "none");
    Tap(Gamepad, "pad:a");
    EXPECT_EQ(clicked_, "") << "a press after the pointer shows the focus first";
    EXPECT_EQ(Shown(), "B1");
}

}  // namespace
