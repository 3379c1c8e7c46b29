#pragma once
// The platform half of the desktop front-end, part two: SDL's events into the game. Keys, mouse
// buttons and motion, the wheel and game controllers become the binding table's device-neutral
// events (kits/touch/touch_binding_table.h); fingers go to the on-screen controls or else, as does
// the pointer while it is free, click and drag the interface through its hit testing
// (engine/ui/pointer.h). While the hunt is being played the pointer is captured and looks around.
// Whether it is, the host says (FrameState, render/frame_state.h): it is the game's rule, which
// the front-end does not read for itself.
//
// Frame contract: Handle every pending event between two frames (render/sdl_platform.h pumps
// them), then Step the engine, then call FinishFrame once whatever reads the frame's input (the
// screens' navigation) has read it, then UpdateCapture and put the window's pointer in the state
// it returns.
//
// A key or pad button pressed and released between the same two frames is held through the
// frame and let go by FinishFrame, so that a tap shorter than a frame still counts as held.

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "kits/touch/on_screen_control.h"
#include "kits/touch/touch_binding_table.h"
#include "platform/engine.h"
#include "render/frame_state.h"
#include "render/sdl_window.h"

namespace render {

// A position SDL reports in window coordinates (origin top left, y down) as the interface's
// screen pixel: drawable pixels, origin bottom left, y up, at the centre of the pixel.
engine::Vector2 PointerPixelFromWindow(int x, int y, const WindowMetrics& metrics);
// The same for a finger, which SDL reports as fractions of the window.
engine::Vector2 PointerPixelFromFinger(float x, float y, const WindowMetrics& metrics);

// The binding table's events for one SDL event: key presses and releases (not the keyboard's
// repeats), mouse buttons, the wheel, relative mouse motion, controller axes and buttons. Empty
// for everything else; fingers go to the on-screen controls instead.
std::vector<touch_controls::InputEvent> TranslateEvent(const SDL_Event& event);

// F11, or Alt with Enter: the player asks to switch between a window and the full screen.
bool IsFullscreenToggle(const SDL_Event& event);

// Whether the pointer is captured: while it is wanted (the hunt is being played), the window has
// the focus and the player has not let go with Escape.
// Escape pauses the hunt, whose panel frees the pointer anyway; where no pause follows, Escape
// alone lets go until the next click in the window or until the pointer stops being wanted,
// after which it captures again by itself.
class PointerCapture {
  public:
    void OnEscape() { letGo_ = true; }
    // A click while the pointer is wanted but Escape let go of it: taken to capture again,
    // and so not passed on. Returns whether it was taken.
    bool OnClick(bool wanted);
    // Once per frame; returns the state to put the pointer in.
    bool Decide(bool wanted, bool focused);
    bool captured() const { return captured_; }

  private:
    bool letGo_ = false;
    bool captured_ = false;
};

class SdlInput {
  public:
    // The mouse pointer's id among the presses; fingers use SDL's (non-negative) finger ids.
    static constexpr touch_controls::PointerId kMousePointer = -1;

    explicit SdlInput(engine::Runtime& runtime) : runtime_(runtime) {}
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Handles one event; `metrics` turns its positions into screen pixels, `frame` says how the
    // game stands as the events come (whether the hunt is being played). The fullscreen toggle
    // is the window's and is ignored here.
    void Handle(const SDL_Event& event, const WindowMetrics& metrics, const FrameState& frame);
    // After the frame's step and its readers: lets go of the taps that were held through it.
    void FinishFrame();
    // After the frame's step: whether the pointer should be captured from now on, given
    // whether the window has the focus and whether the hunt is being played (the host's
    // FrameState after the step). Letting go releases what the captured mouse held (fire, aim).
    bool UpdateCapture(bool focused, bool hunting);
    bool captured() const { return capture_.captured(); }
    // Whether a mouse button or a finger went down since the last call: the player is using
    // the pointer, so the keys' and pads' focus should hide.
    bool TakePointerUse();
    // Whether the player is playing by touch: since a finger last went down, no key, mouse
    // button or pad button has been pressed and no pad stick pushed. The on-screen controls are
    // drawn only then.
    bool touchInUse() const { return touchInUse_; }
    // Opened game controllers, by SDL's joystick instance id.
    std::size_t controllerCount() const { return controllers_.size(); }

  private:
    void Apply(const SDL_Event& event);
    void NoteDevice(const SDL_Event& event);
    void PointerDown(touch_controls::PointerId pointer, engine::Vector2 pixel);
    void PointerMove(touch_controls::PointerId pointer, engine::Vector2 pixel);
    void PointerUp(touch_controls::PointerId pointer, engine::Vector2 pixel);
    void LoseFocus();
    // The app goes to the background when the window loses the focus or is minimized, and comes
    // back when it regains the focus or is restored; each change is told to the game once.
    void SetAppPaused(bool paused);
    void OpenController(int deviceIndex);
    void CloseController(SDL_JoystickID instance);

    engine::Runtime& runtime_;
    PointerCapture capture_;
    touch_controls::OnScreenPointers onScreen_;
    // What a pointer pressed: a button clicks if the pointer lifts over it again, a slider
    // follows the pointer while it is down.
    struct Press {
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Slider> slider;
    };
    std::map<touch_controls::PointerId, Press> presses_;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    bool pointerUsed_ = false;
    bool touchInUse_ = false;
    bool appPaused_ = false;
    // Keys (by key code) and pad buttons (by instance and button) pressed since the last frame,
    // and the releases of theirs that wait for the frame to be over.
    std::set<std::pair<int, int>> pressedSinceFrame_;
    std::vector<SDL_Event> heldTaps_;
};

}  // namespace render
