// On-screen controls: where a finger lands and moves on a stick, a pad or a button, and what the
// game then reads by name; which control a finger reaches when panels lie on top; letting go.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/image.h"
#include "kits/touch/on_screen_control.h"
#include "support/engine_fixture.h"
#include "support/ui_scene.h"

namespace {

using engine::Vector2;
using touch_controls::ControlKind;
using touch_controls::GetControls;
using touch_controls::OnScreenControl;
using touch_controls::OnScreenPointers;

// Fingers are given as screen points, and the results are read back through the names the game
// uses, such as "Joystick Move X" for the code "touch:movex". A press or move reaches a control,
// the control feeds its codes, and `Step()` comes before each reading of the values. Two tests
// call a control directly to check its geometry and its hold on one finger. The other two go
// through `OnScreenPointers`, which picks the control under a finger and remembers it until the
// finger lifts.
class OnScreenControlTest : public testing_support::EngineTest {
  protected:
    OnScreenControlTest() {
        // One screen pixel per canvas unit, so that rectangles read as pixels.
        canvas_ = &testing_support::AddCanvas(runtime(), "Touch");
        canvas_->scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
    }

    // A null `parent` means the fixture's canvas. With `radius` 0 a stick uses half its rectangle,
    // so 200 units wide gives a radius of 100. The rectangle is corner then size, and the returned
    // control belongs to the new object.
    OnScreenControl& Add(const std::string& name, engine::Rect rect, ControlKind kind,
                         const std::string& code, const std::string& yCode = "", float radius = 0,
                         engine::Object* parent = nullptr) {
        auto& element =
            testing_support::AddElement(parent ? *parent : canvas_->object(), name, rect);
        element.object().AddComponent<engine::Image>();
        auto& control = element.object().AddComponent<OnScreenControl>();
        control.kind = kind;
        control.code = code;
        control.yCode = yCode;
        control.radius = radius;
        return control;
    }

    engine::Canvas* canvas_ = nullptr;
};

TEST_F(OnScreenControlTest, FingersOnSticksPadsAndButtonsFeedTheNamesTheGameReads) {
    // The stick's centre is (200, 200), its radius 100 pixels; the pad's radius is 50 units.
    const struct Case {
        // A stick measures from its centre: x = 250 gives (250 - 200) / 100 = 0.5, and landing at
        // 150 gives -0.5 at once. Beyond the rim the length is held at 1, so the offset (100,
        // -100) becomes about (0.71, -0.71). A pad measures from where the finger landed: 25 / 50
        // = 0.5.
        const char* what;
        ControlKind kind;
        // When both points are equal, the row tests what the landing alone produces.
        Vector2 down, move;
        const char* xName;  // an axis, or the button for a button
        float x;            // as read by the game (1 = held for a button)
        const char* yName;
        float y;  // up the screen is + for the game
    } cases[] = {
        {"stick at its centre",
         ControlKind::Stick,
         {200, 200},
         {200, 200},
         "Joystick Move X",
         0,
         "Joystick Move Y",
         0},
        {"stick half right",
         ControlKind::Stick,
         {200, 200},
         {250, 200},
         "Joystick Move X",
         0.5f,
         "Joystick Move Y",
         0},
        {"stick pushed up",
         ControlKind::Stick,
         {200, 200},
         {200, 300},
         "Joystick Move X",
         0,
         "Joystick Move Y",
         1},
        {"stick pulled down",
         ControlKind::Stick,
         {200, 200},
         {200, 150},
         "Joystick Move X",
         0,
         "Joystick Move Y",
         -0.5f},
        {"stick landing off-centre",
         ControlKind::Stick,
         {150, 200},
         {150, 200},
         "Joystick Move X",
         -0.5f,
         "Joystick Move Y",
         0},
        {"stick beyond its rim",
         ControlKind::Stick,
         {200, 200},
         {600, 200},
         "Joystick Move X",
         1,
         "Joystick Move Y",
         0},
        {"stick to a corner",
         ControlKind::Stick,
         {200, 200},
         {300, 100},
         "Joystick Move X",
         0.70710678f,
         "Joystick Move Y",
         -0.70710678f},
        {"pad from where it landed",
         ControlKind::Pad,
         {500, 200},
         {500, 200},
         "Joystick Look X",
         0,
         "Joystick Look Y",
         0},
        {"pad swept right",
         ControlKind::Pad,
         {500, 200},
         {525, 200},
         "Joystick Look X",
         0.5f,
         "Joystick Look Y",
         0},
        {"pad swept down",
         ControlKind::Pad,
         {500, 200},
         {500, 150},
         "Joystick Look X",
         0,
         "Joystick Look Y",
         -1},
        {"button pressed", ControlKind::Button, {200, 200}, {200, 200}, "Fire", 1, nullptr, 0},
        {"button slid off", ControlKind::Button, {200, 200}, {900, 600}, "Fire", 1, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own canvas, so that destroying this one object removes everything the
        // case added.
        engine::Object* holder = &runtime().CreateObject("Case");
        auto& caseCanvas = holder->AddComponent<engine::Canvas>();
        caseCanvas.scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
        OnScreenControl* control = nullptr;
        switch (c.kind) {
            case ControlKind::Stick:
                control = &Add("Stick", {{100, 100}, {200, 200}}, c.kind, "touch:movex",
                               "touch:movey", 0, holder);
                break;
            case ControlKind::Pad:
                // The pad covers x 400 to 800 and y 100 to 400, so its centre is (600, 250). The
                // cases land at (500, 200), and reading 0 there shows that the centre plays no
                // part.
                control = &Add("Pad", {{400, 100}, {400, 300}}, c.kind, "touch:lookx",
                               "touch:looky", 50, holder);
                break;
            case ControlKind::Button:
                control =
                    &Add("Button", {{100, 100}, {200, 200}}, c.kind, "touch:fire", "", 0, holder);
                break;
        }
        auto& controls = GetControls(runtime());
        // The finger number is arbitrary, but down, move and up must share it, because a control
        // ignores other fingers while it is held.
        ASSERT_TRUE(control->PointerDown(7, c.down));
        control->PointerMove(7, c.move);
        Step();
        if (c.kind == ControlKind::Button) {
            // In the second button case the finger has moved to (900, 600), far outside the
            // rectangle. The button stays held, since only lifting the finger releases it.
            EXPECT_TRUE(controls.GetButton(c.xName));
            // This is true only in the frame that first sees the press, so it has to be read after
            // exactly one step.
            EXPECT_TRUE(controls.GetButtonDown(c.xName));
        } else {
            EXPECT_NEAR(controls.GetAxisRaw(c.xName), c.x, 1e-5f);
            EXPECT_NEAR(controls.GetAxisRaw(c.yName), c.y, 1e-5f);
        }
        control->PointerUp(7);
        // The release also needs a frame before the game's names show it.
        Step();
        if (c.kind == ControlKind::Button) {
            EXPECT_FALSE(controls.GetButton(c.xName)) << "released when the finger lifts";
        } else {
            EXPECT_EQ(controls.GetAxisRaw(c.xName), 0) << "back at rest when the finger lifts";
            EXPECT_EQ(controls.GetAxisRaw(c.yName), 0);
        }
        // The next case may use the same codes, so this control is destroyed and a frame run
        // before another one feeds them.
        runtime().Destroy(*holder);
        Step();
    }
}

TEST_F(OnScreenControlTest, AControlTakesOneFingerOnItsOwnRectangleAndIgnoresTheOthers) {
    auto& stick =
        Add("Stick", {{100, 100}, {200, 200}}, ControlKind::Stick, "touch:movex", "touch:movey");
    // The rectangle ends at x = 300. A refused finger leaves the stick free, so the next press can
    // take it.
    EXPECT_FALSE(stick.PointerDown(1, {350, 200})) << "outside its rectangle";
    ASSERT_TRUE(stick.PointerDown(1, {250, 200}));
    EXPECT_FALSE(stick.PointerDown(2, {200, 200})) << "already held by another finger";
    // If finger 2 were heeded, this would pull the stick to (100 - 200) / 100 = -1, and its lift
    // would then let go. The reading of 0.5 below is still that of finger 1.
    stick.PointerMove(2, {100, 200});
    stick.PointerUp(2);
    Step();
    EXPECT_FLOAT_EQ(GetControls(runtime()).GetAxisRaw("Joystick Move X"), 0.5f);
    EXPECT_TRUE(stick.held());
}

TEST_F(OnScreenControlTest, AFingerReachesTheControlOnTopAndAPanelAboveTakesIt) {
    // The button spans x 100 to 300 and the panel x 0 to 150, so they overlap from 100 to 150.
    // Finger 1 lands in the overlap and finger 2 on the button alone.
    Add("Fire", {{100, 100}, {200, 200}}, ControlKind::Button, "touch:fire");
    auto& panelCanvas = testing_support::AddCanvas(runtime(), "Panels", 1);
    panelCanvas.scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
    auto& panel = testing_support::AddElement(panelCanvas.object(), "Pause", {{0, 0}, {150, 720}});
    // The panel has an image but no control of its own. It still stops the finger, which is not
    // passed down to the button beneath.
    panel.object().AddComponent<engine::Image>();

    // This object remembers which finger holds which control, so one instance has to see the whole
    // sequence from down to up.
    OnScreenPointers pointers;
    auto& controls = GetControls(runtime());
    EXPECT_FALSE(pointers.Down(runtime(), 1, {120, 200})) << "the panel covers this part";
    ASSERT_TRUE(pointers.Down(runtime(), 2, {250, 200}));
    Step();
    EXPECT_TRUE(controls.GetButton("Fire"));
    EXPECT_TRUE(pointers.Holds(2));
    EXPECT_FALSE(pointers.Holds(1));
    // The result tells whether the finger was holding a control, which is why the same call
    // returns false once it has been lifted.
    EXPECT_TRUE(pointers.Up(2));
    Step();
    EXPECT_FALSE(controls.GetButton("Fire"));
    EXPECT_FALSE(pointers.Up(2)) << "already lifted";
}

TEST_F(OnScreenControlTest, AControlThatGoesAwayWhileHeldLetsGo) {
    auto& stick =
        Add("Stick", {{100, 100}, {200, 200}}, ControlKind::Stick, "touch:movex", "touch:movey");
    auto& fire = Add("Fire", {{400, 100}, {200, 200}}, ControlKind::Button, "touch:fire");
    OnScreenPointers pointers;
    // The point lies exactly on the right edge, which still counts as inside, and gives the stick
    // its full (300 - 200) / 100 = 1.
    ASSERT_TRUE(pointers.Down(runtime(), 1, {300, 200}));
    ASSERT_TRUE(pointers.Down(runtime(), 2, {500, 200}));
    Step();
    auto& controls = GetControls(runtime());
    ASSERT_EQ(controls.GetAxisRaw("Joystick Move X"), 1);
    ASSERT_TRUE(controls.GetButton("Fire"));

    // The two controls leave in different ways: the stick is only switched off and still exists,
    // while the button is destroyed. Both must return their inputs to rest, or the game would go
    // on reading a stick or button that no finger can release.
    stick.object().SetActive(false);
    runtime().Destroy(fire.object());
    // `fire` must not be used from here on, because its object has been destroyed.
    Step();
    EXPECT_EQ(controls.GetAxisRaw("Joystick Move X"), 0);
    EXPECT_FALSE(controls.GetButton("Fire"));
    // The fingers' later motion and lifting reach nothing, and nothing breaks.
    EXPECT_TRUE(pointers.Move(1, {250, 200}));
    // Finger 1 is still tracked although its stick is inactive, and finger 2 was put on a button
    // that no longer exists. Releasing has to cope with both and leave no finger held.
    pointers.ReleaseAll();
    EXPECT_FALSE(pointers.Holds(1) || pointers.Holds(2));
}

}  // namespace
