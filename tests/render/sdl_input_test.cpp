// The desktop's events into the game: SDL events as the binding table's codes, window positions
// as interface pixels (y up), clicks and drags through the interface's hit testing, fingers on
// the on-screen controls, and when the pointer is captured for looking.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/hunt_in_play.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer.h"
#include "game/game_manage.h"
#include "kits/touch/on_screen_control.h"
#include "render/sdl_input.h"
#include "support/engine_fixture.h"
#include "support/ui_scene.h"

namespace {

using engine::Vector2;
using render::SdlInput;
using render::WindowMetrics;
using touch_controls::Device;
using touch_controls::GetControls;

// Window size first, drawable size second. Both are 1280 by 720, so one window unit is one
// interface pixel and the expected positions need only the y flip. Feed hands these metrics over
// with each event it handles; the position table also tries a window smaller than its drawable.
constexpr WindowMetrics kWindow{1280, 720, 1280, 720};

// Builds a key event by hand, so no window or keyboard is needed. The defaults give a fresh,
// unmodified press. Only the event type says whether the key went down or up; key.state is not
// filled in, so the code under test has to go by the type.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint16 modifiers = 0, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    event.key.repeat = repeat;
    return event;
}
// The source defaults to an ordinary mouse. Passing SDL_TOUCH_MOUSEID as which marks the click SDL
// makes up from a finger, which the tests expect to be ignored.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x = 0, int y = 0, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    event.button.which = which;
    return event;
}
// Carries both the position and the relative movement, because each matters in a different state:
// a free pointer is hit-tested at x and y, while a captured one turns the view by dx and dy.
SDL_Event Motion(int x, int y, int dx, int dy, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    event.motion.which = which;
    return event;
}
// Fills in both the precise and the whole-notch field, as SDL does. The cast drops the fraction,
// so a half notch would leave y at 0 while preciseY kept 0.5.
SDL_Event Wheel(float notches, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.preciseY = notches;
    event.wheel.y = static_cast<Sint32>(notches);
    event.wheel.direction = direction;
    return event;
}
// The value is SDL's raw signed 16-bit reading, from -32768 to 32767, before any scaling to the
// game's -1 to 1.
SDL_Event PadAxis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis = static_cast<Uint8>(axis);
    event.caxis.value = value;
    return event;
}
SDL_Event PadButton(Uint32 type, SDL_GameControllerButton button) {
    SDL_Event event{};
    event.type = type;
    event.cbutton.button = static_cast<Uint8>(button);
    return event;
}
// Finger positions are fractions of the window from 0 to 1 with y running down, unlike the mouse's
// whole window units. The finger id ties a later motion or release to its press.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}
SDL_Event WindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

// Writes the events as one string, so a single comparison checks their number, order, device, code
// and value. No events give an empty string. std::to_string prints six decimals, which is why a
// full press reads 1.000000.
std::string Describe(const std::vector<touch_controls::InputEvent>& events) {
    std::string text;
    for (const auto& event : events) {
        text += std::string(touch_controls::DeviceName(event.device)) + " " + event.code + " " +
                std::to_string(event.value) + "; ";
    }
    return text;
}

// Axis readings are divided by 32767 and then limited: 16384 / 32767 gives 0.500015, and -32768,
// which would come to -1.000031, is held at -1. A motion makes one event per axis that moved, so a
// zero dy adds nothing. Key repeats, the middle button and fingers produce no binding events here.
TEST(SdlEvents, EachEventBecomesTheBindingTablesCode) {
    const struct Case {
        const char* what;
        SDL_Event event;
        std::string expected;  // as Describe writes it; empty = no event
    } cases[] = {
        {"letter key", Key(SDL_KEYDOWN, SDLK_w), "keyboard key:W 1.000000; "},
        {"letter released", Key(SDL_KEYUP, SDLK_w), "keyboard key:W 0.000000; "},
        {"the keyboard's repeat", Key(SDL_KEYDOWN, SDLK_w, 0, 1), ""},
        {"shift", Key(SDL_KEYDOWN, SDLK_LSHIFT), "keyboard key:Left Shift 1.000000; "},
        {"space", Key(SDL_KEYDOWN, SDLK_SPACE), "keyboard key:Space 1.000000; "},
        {"escape", Key(SDL_KEYDOWN, SDLK_ESCAPE), "keyboard key:Escape 1.000000; "},
        {"arrow", Key(SDL_KEYDOWN, SDLK_UP), "keyboard key:Up 1.000000; "},
        {"digit", Key(SDL_KEYDOWN, SDLK_1), "keyboard key:1 1.000000; "},
        {"bracket", Key(SDL_KEYDOWN, SDLK_RIGHTBRACKET), "keyboard key:] 1.000000; "},
        {"left button", MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT),
         "mouse mouse:left 1.000000; "},
        {"right button up", MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT),
         "mouse mouse:right 0.000000; "},
        {"middle button", MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE), ""},
        {"motion", Motion(0, 0, 5, -3), "mouse mouse:dx 5.000000; mouse mouse:dy -3.000000; "},
        {"motion along x", Motion(0, 0, -2, 0), "mouse mouse:dx -2.000000; "},
        {"wheel away", Wheel(1), "mouse mouse:wheel 1.000000; "},
        {"wheel, flipped by the system", Wheel(1, SDL_MOUSEWHEEL_FLIPPED),
         "mouse mouse:wheel -1.000000; "},
        {"stick right", PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767), "gamepad pad:leftx 1.000000; "},
        {"stick fully up", PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768),
         "gamepad pad:lefty -1.000000; "},
        {"look stick", PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, -16384),
         "gamepad pad:rightx -0.500015; "},
        {"trigger half", PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16384),
         "gamepad pad:righttrigger 0.500015; "},
        {"pad button", PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A),
         "gamepad pad:a 1.000000; "},
        {"pad start up", PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_START),
         "gamepad pad:start 0.000000; "},
        {"dpad", PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_UP),
         "gamepad pad:dpup 1.000000; "},
        {"finger", Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Describe(render::TranslateEvent(c.event)), c.expected) << c.what;
    }
}

// A window position stands for the middle of its pixel, hence the halves: y 0 becomes 720 - 0.5 =
// 719.5. With a drawable twice the window's size the half is scaled too, so (0, 0) gives (1, 720 -
// 1) = (1, 719). A finger's fraction is a point, not a pixel, and is scaled without the half.
TEST(SdlEvents, PositionsBecomeInterfacePixelsWithYUpFromTheBottomLeft) {
    const struct Case {
        const char* what;
        bool finger;
        float x, y;
        WindowMetrics metrics;
        Vector2 expected;
    } cases[] = {
        {"top-left pixel", false, 0, 0, kWindow, {0.5f, 719.5f}},
        {"bottom-right pixel", false, 1279, 719, kWindow, {1279.5f, 0.5f}},
        {"middle", false, 640, 360, kWindow, {640.5f, 359.5f}},
        {"a HiDPI window of half the drawable", false, 0, 0, {640, 360, 1280, 720}, {1, 719}},
        {"finger at the top left", true, 0, 0, kWindow, {0, 720}},
        {"finger in the middle", true, 0.5f, 0.5f, kWindow, {640, 360}},
        {"finger at the bottom right", true, 1, 1, kWindow, {1280, 0}},
    };
    for (const auto& c : cases) {
        // One table serves both converters. The mouse rows hold whole numbers, so casting their
        // floats to int loses nothing.
        const Vector2 pixel = c.finger
                                  ? render::PointerPixelFromFinger(c.x, c.y, c.metrics)
                                  : render::PointerPixelFromWindow(
                                        static_cast<int>(c.x), static_cast<int>(c.y), c.metrics);
        EXPECT_FLOAT_EQ(pixel.x, c.expected.x) << c.what;
        EXPECT_FLOAT_EQ(pixel.y, c.expected.y) << c.what;
    }
}

// Either Alt key counts, and so does the keypad's Enter. The release and the keyboard's repeats
// must not count, or one press of F11 would switch the window back again or keep flipping it while
// held.
TEST(SdlEvents, F11OrAltWithEnterToggleTheFullScreen) {
    EXPECT_TRUE(render::IsFullscreenToggle(Key(SDL_KEYDOWN, SDLK_F11)));
    EXPECT_TRUE(render::IsFullscreenToggle(Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT)));
    EXPECT_TRUE(render::IsFullscreenToggle(Key(SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_RALT)));
    EXPECT_FALSE(render::IsFullscreenToggle(Key(SDL_KEYDOWN, SDLK_RETURN)));
    EXPECT_FALSE(render::IsFullscreenToggle(Key(SDL_KEYUP, SDLK_F11)));
    EXPECT_FALSE(render::IsFullscreenToggle(Key(SDL_KEYDOWN, SDLK_F11, 0, 1))) << "held down";
}

// The rows are one continuous story told to a single PointerCapture, so each depends on those
// before it and they cannot be reordered. After Escape the pointer stays free even though capture
// is wanted and the window has the focus. In the last row the hunt has the pointer back without
// that step taking a click.
TEST(PointerCapture, FollowsTheRuleTheFocusAndEscapeUntilTheNextClick) {
    render::PointerCapture capture;
    enum Act { Frame, Escape, Click };
    const struct Step {
        const char* what;
        Act act;
        bool wanted, focused;
        bool captured;  // after the step
        // Whether the capture used up the click, so that it must not reach the game as well. Only
        // the Click steps compare it; the other rows leave the default.
        bool clickTaken = false;
    } steps[] = {
        {"a menu", Frame, false, true, false},
        {"the hunt", Frame, true, true, true},
        {"another window has the focus", Frame, true, false, false},
        {"focus back", Frame, true, true, true},
        {"escape", Escape, true, true, false},
        {"still let go", Frame, true, true, false},
        {"a click captures again", Click, true, true, true, true},
        {"escape again", Escape, true, true, false},
        {"a panel opens", Frame, false, true, false},
        {"a click on the panel is the panel's", Click, false, true, false, false},
        {"the panel closes: hunting again", Frame, true, true, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        switch (step.act) {
            case Frame:
                capture.Decide(step.wanted, step.focused);
                break;
            case Escape:
                // Escape is only noted here. The Decide that follows weighs it against the wish
                // and the focus, as the frame's own decision would.
                capture.OnEscape();
                capture.Decide(step.wanted, step.focused);
                break;
            case Click:
                // The click has to come before Decide, so that the same step already captures
                // again. When capture is not wanted the click is refused and stays with the
                // interface.
                EXPECT_EQ(capture.OnClick(step.wanted), step.clickTaken);
                capture.Decide(step.wanted, step.focused);
                break;
        }
        EXPECT_EQ(capture.captured(), step.captured);
    }
}

// A runtime with a scene named as the hunt, holding a bare hunt manager, so that the hunt is
// being played there and the pointer is wanted; and a plain menu.
class SdlInputTest : public testing_support::EngineTest {
  protected:
    SdlInputTest() {
        // Open loads these scenes by name. The GameManage component is what sets the two apart:
        // Hunting() is asked anew for each Feed and decides whether the pointer is wanted.
        runtime().sceneRegistry().Register("GamePlay", [](engine::Scene& scene) {
            scene.CreateObject("Hunt").AddComponent<game::GameManage>();
        });
        runtime().sceneRegistry().Register("Menu", [](engine::Scene&) {});
    }
    // The frame in which the scene takes over, and its first.
    void Open(const char* scene) {
        runtime().LoadScene(scene);
        Step(2);
    }
    engine::Canvas& PixelCanvas(int sortOrder = 0) {
        auto& canvas = testing_support::AddCanvas(runtime(), "Canvas", sortOrder);
        // At constant pixel size one canvas unit is one pixel, so the rectangles given in the
        // tests can be compared directly with window positions once y is flipped.
        canvas.scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
        return canvas;
    }
    engine::Button& AddButton(engine::Object& parent, const char* name, engine::Rect rect,
                              int& clicks) {
        auto& element = testing_support::AddElement(parent, name, rect);
        element.object().AddComponent<engine::Image>();
        auto& button = element.object().AddComponent<engine::Button>();
        // The listener keeps a reference to the caller's counter, so the counter must live as long
        // as the button can still be clicked.
        button.onClick().AddListener([&clicks] { ++clicks; });
        return button;
    }
    bool Hunting() { return content::HuntIsBeingPlayed(runtime()); }
    // Handles the events as the host hands them over, then runs the frame they are read in.
    void Feed(std::initializer_list<SDL_Event> events) {
        // Taken once for the whole batch, so every event in it sees the same answer about the
        // hunt, and the frame runs after the last of them. Events in one Feed therefore fall
        // within one frame. Feed calls neither UpdateCapture nor FinishFrame; tests that depend on
        // those call them themselves.
        const render::FrameState frame{.huntInPlay = Hunting()};
        for (const SDL_Event& event : events) input.Handle(event, kWindow, frame);
        Step();
    }

    SdlInput input{runtime()};
};

// The order matters throughout: UpdateCapture changes who owns the mouse, and the events fed
// afterwards are read by that rule. W goes down once and no key release is ever sent, so every
// later check of Forward shows what else does or does not let it go.
TEST_F(SdlInputTest, KeysAndTheCapturedMouseReachTheGameByName) {
    Open("GamePlay");
    auto& controls = GetControls(runtime());
    Feed({Motion(100, 100, 30, 0)});
    EXPECT_EQ(controls.GetAxisRaw("Mouse X"), 0) << "a free pointer does not look";

    // The first argument is the window's focus, the second whether the hunt wants the pointer. The
    // rest of the test relies on the capture, so a failure ends it here.
    ASSERT_TRUE(input.UpdateCapture(true, Hunting()));
    Feed({Key(SDL_KEYDOWN, SDLK_w), Motion(100, 100, 30, -20),
          MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100)});
    EXPECT_TRUE(controls.GetButton("Forward"));
    // Thirty units of mouse movement read as 3 on the axis, a tenth. The vertical axis also
    // changes sign: SDL's -20, away from the player, reads as +2.
    EXPECT_FLOAT_EQ(controls.GetAxisRaw("Mouse X"), 3);
    EXPECT_FLOAT_EQ(controls.GetAxisRaw("Mouse Y"), 2) << "moving the mouse away looks up";
    EXPECT_TRUE(controls.GetButton("Fire"));

    // Escape frees the pointer, and what the captured mouse held lets go with it.
    Feed({Key(SDL_KEYDOWN, SDLK_ESCAPE)});
    // Focus and hunt both still ask for the pointer, so the false comes from the Escape handled in
    // the batch before.
    EXPECT_FALSE(input.UpdateCapture(true, Hunting()));
    // Letting go of the captured button happens in UpdateCapture, after that batch's frame, so one
    // more frame is run before the button is read.
    Step();
    EXPECT_FALSE(controls.GetButton("Fire"));
    EXPECT_TRUE(controls.GetButton("Forward")) << "keys are not the mouse's";
    // The next click in the window captures again and fires nothing.
    Feed({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100)});
    EXPECT_TRUE(input.UpdateCapture(true, Hunting()));
    EXPECT_FALSE(controls.GetButton("Fire"));

    // W is still down at this point. While another window has the focus its release might never
    // arrive, so the loss itself has to let the key go.
    Feed({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_FALSE(controls.GetButton("Forward")) << "released when the focus goes";
    EXPECT_FALSE(input.UpdateCapture(false, Hunting()));
}

// Losing the focus or being minimized sends the app to the background once, however many of
// them come; regaining the focus or being restored brings it back once.
TEST_F(SdlInputTest, TheWindowsFocusAndMinimizingPauseAndResumeTheAppOnce) {
    Open("Menu");
    testing_support::CallbackLog log;
    engine::Object& listener = runtime().CreateObject("Listener");
    listener.AddComponent<testing_support::Recorder>(log, "listener");
    Step();
    // Empties the log of whatever the listener recorded while it was being added, so that the
    // comparisons below see the pause and the resume alone.
    log.Take();
    Feed({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_MINIMIZED)});
    EXPECT_EQ(log.Take(), std::vector<std::string>{"listener.paused"});
    Feed({WindowEvent(SDL_WINDOWEVENT_RESTORED), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(log.Take(), std::vector<std::string>{"listener.resumed"});
    Feed({WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(log.Take(), std::vector<std::string>{}) << "already in the foreground";
    runtime().DestroyImmediately(listener);  // before the log it writes to goes
}

// A press and release in one batch would cancel out before the game looked. The press goes through
// at once and the release is kept back until FinishFrame, which the test calls after the frame has
// read the buttons.
TEST_F(SdlInputTest, ATapShorterThanAFrameIsHeldThroughOneFrame) {
    Open("Menu");
    auto& controls = GetControls(runtime());
    Feed({Key(SDL_KEYDOWN, SDLK_DOWN), Key(SDL_KEYUP, SDLK_DOWN),
          PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A),
          PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A)});
    EXPECT_TRUE(controls.GetButton("Back")) << "the frame sees the key down";
    EXPECT_TRUE(controls.GetButtonDown("Jump"));
    input.FinishFrame();
    EXPECT_FALSE(controls.GetButton("Back"));
    EXPECT_FALSE(controls.GetButton("Jump"));

    // Tapped, then pressed again before the frame: held on.
    Feed({Key(SDL_KEYDOWN, SDLK_w), Key(SDL_KEYUP, SDLK_w), Key(SDL_KEYDOWN, SDLK_w)});
    // The second press cancels the release that was waiting. If FinishFrame still delivered it,
    // Forward would go off while the key is physically down.
    input.FinishFrame();
    Step();
    EXPECT_TRUE(controls.GetButton("Forward"));
    // A release in a later batch than its press goes through at once.
    Feed({Key(SDL_KEYUP, SDLK_w)});
    EXPECT_FALSE(controls.GetButton("Forward"));
}

// The press that toggles the window must be swallowed, or each switch would also use whatever has
// the focus. The release that follows it does no harm, and the next plain Enter counts as a press
// again.
TEST_F(SdlInputTest, AltEnterTogglesTheWindowWithoutPressingEnter) {
    Open("Menu");
    auto& controls = GetControls(runtime());
    Feed({Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT)});
    EXPECT_FALSE(controls.GetButton("Use"));
    Feed({Key(SDL_KEYUP, SDLK_RETURN, KMOD_LALT), Key(SDL_KEYDOWN, SDLK_RETURN)});
    EXPECT_TRUE(controls.GetButton("Use")) << "Enter alone is a press";
}

// The rows build on one another: a finger switches touch back on before each device that is to end
// it. Lifting the finger does not end it, nor does SDL's mouse copy of a touch. A stick at 3000,
// about 0.09 of its travel, is too little to count, while 30000, about 0.92, does.
TEST_F(SdlInputTest, TouchIsInUseFromAFingerUntilAKeyAButtonOrAClick) {
    Open("Menu");
    EXPECT_FALSE(input.touchInUse()) << "a desktop starts with the mouse and keys";
    const struct {
        SDL_Event event;
        bool inUse;
    } steps[] = {
        {Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), true},
        {Finger(SDL_FINGERUP, 1, 0.5f, 0.5f), true},
        {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID), true},
        {Key(SDL_KEYDOWN, SDLK_w), false},
        {Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f), true},
        {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10), false},
        {Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), true},
        {PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), false},
        {Finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f), true},
        {PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 3000), true},
        {PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 30000), false},
    };
    for (const auto& step : steps) {
        Feed({step.event});
        EXPECT_EQ(input.touchInUse(), step.inUse) << "after event type " << step.event.type;
    }
}

// Window y 50 becomes 720 - 50.5 = 669.5, inside Top's 620 to 720. Sliding to y 400 gives 319.5,
// which is on neither button. The copied click at y 670 would land at 49.5, on Bottom, so a count
// of 0 proves it was ignored. The finger at (0.05, 0.95) lands at (64, 36), also on Bottom.
TEST_F(SdlInputTest, AFreePointerClicksWhereItIsWithYFlipped) {
    Open("Menu");
    auto& canvas = PixelCanvas();
    int top = 0, bottom = 0;
    AddButton(canvas.object(), "Top", {{0, 620}, {200, 100}}, top);
    AddButton(canvas.object(), "Bottom", {{0, 0}, {200, 100}}, bottom);

    // SDL's y runs down from the top: y 50 is the top button's.
    Feed({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 50),
          MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 50)});
    EXPECT_EQ(top, 1);
    EXPECT_EQ(bottom, 0);
    // A press that slides off before the release clicks nothing.
    Feed({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 50), Motion(50, 400, 0, 350),
          MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 400)});
    EXPECT_EQ(top, 1);
    // SDL's copy of a finger as a mouse click is not a second click.
    Feed({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 670, SDL_TOUCH_MOUSEID),
          MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 670, SDL_TOUCH_MOUSEID)});
    EXPECT_EQ(bottom, 0);
    // A finger taps like a click.
    Feed({Finger(SDL_FINGERDOWN, 3, 0.05f, 0.95f), Finger(SDL_FINGERUP, 3, 0.05f, 0.95f)});
    EXPECT_EQ(bottom, 1);
}

// The slider spans x 100 to 500 and y 300 to 340. Pressing at x 200 gives 100.5 / 400, about 0.25,
// and dragging to x 400 gives about 0.75; the tolerance covers the half pixel. The drag ends far
// above the slider, so the value must follow the press and not what lies under the pointer.
TEST_F(SdlInputTest, AFreePointerDragsASlider) {
    Open("Menu");
    auto& canvas = PixelCanvas();
    auto& element = testing_support::AddElement(canvas.object(), "Volume", {{100, 300}, {400, 40}});
    element.object().AddComponent<engine::Image>();
    auto& slider = element.object().AddComponent<engine::Slider>();

    Feed({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 400)});
    EXPECT_NEAR(slider.value(), 0.25f, 0.01f);
    Feed({Motion(400, 100, 200, -300)});
    EXPECT_NEAR(slider.value(), 0.75f, 0.01f) << "the drag follows along the slider only";
    // The motion after the release goes back to the slider's left end. Had the drag still been on,
    // the value would have dropped to about 0.
    Feed({MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 400, 100), Motion(100, 400, -300, 300)});
    EXPECT_NEAR(slider.value(), 0.75f, 0.01f) << "released";
}

TEST_F(SdlInputTest, FingersDriveTheOnScreenControlsBesideEachOther) {
    Open("GamePlay");
    auto& canvas = PixelCanvas();
    // A stick reports on two codes, one per axis, while a button uses just the first and passes an
    // empty yCode.
    const auto add = [&](const char* name, engine::Rect rect, touch_controls::ControlKind kind,
                         const char* code, const char* yCode) {
        auto& element = testing_support::AddElement(canvas.object(), name, rect);
        element.object().AddComponent<engine::Image>();
        auto& control = element.object().AddComponent<touch_controls::OnScreenControl>();
        control.kind = kind;
        control.code = code;
        control.yCode = yCode;
    };
    // A stick centred at (160, 160) with a radius of 100, a fire button in the lower right.
    add("Stick", {{60, 60}, {200, 200}}, touch_controls::ControlKind::Stick, "touch:movex",
        "touch:movey");
    add("Fire", {{1080, 60}, {140, 140}}, touch_controls::ControlKind::Button, "touch:fire", "");
    auto& controls = GetControls(runtime());

    // Finger 1 lands on the stick's centre and pushes it up by 50 pixels (SDL's y goes down).
    const float centreX = 160.0f / 1280, centreY = 1 - 160.0f / 720;
    // The motion takes finger 1 from y 160 to 210 in interface pixels, and 50 of the stick's
    // radius of 100 is 0.5. Finger 2 comes down at (1150, 130), the middle of the fire button,
    // while the first is still on the stick.
    Feed({Finger(SDL_FINGERDOWN, 1, centreX, centreY),
          Finger(SDL_FINGERMOTION, 1, centreX, centreY - 50.0f / 720),
          Finger(SDL_FINGERDOWN, 2, 1150.0f / 1280, 1 - 130.0f / 720)});
    EXPECT_NEAR(controls.GetAxisRaw("Joystick Move Y"), 0.5f, 1e-4f) << "forward";
    EXPECT_NEAR(controls.GetAxisRaw("Joystick Move X"), 0, 1e-4f);
    EXPECT_TRUE(controls.GetButton("Fire"));

    Feed({Finger(SDL_FINGERUP, 2, 1150.0f / 1280, 1 - 130.0f / 720)});
    EXPECT_FALSE(controls.GetButton("Fire"));
    EXPECT_NEAR(controls.GetAxisRaw("Joystick Move Y"), 0.5f, 1e-4f) << "the other finger holds";
    // Finger 1 was never lifted. The lost focus has to centre the stick, or the player would keep
    // walking in the background.
    Feed({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_EQ(controls.GetAxisRaw("Joystick Move Y"), 0);
}

}  // namespace
