#pragma once
// Playing the screens without a pointer: the D-pad, the left stick and the arrow keys move a
// focus over the interface's buttons and sliders (engine/ui/focus.h), A or Space or Enter presses
// the focused button, B or Escape presses the screen's way back. It reads the touch-controls
// layer's names, so it hears whatever the binding table feeds them:
//
//   direction  "Xbox Dpad X/Y", "Joystick Move X/Y" past half way, "Forward", "Back", "Left",
//              "Right"; held, it repeats after kRepeatDelay every kRepeatInterval
//   press      "Jump", "Use"
//   way back   "Crouch", "Pause" (also the C, P and Escape keys, which feed them)
//
// While the hunt is being played the screens are not navigated (those inputs walk, jump and
// crouch), and "Pause" presses the hunt's pause button instead, so Start or Escape pauses. A
// direction still held when the screens are navigated again counts only once it is let go.
//
// The focus is drawn only once the player has navigated, and hidden again when the pointer is
// used, so mouse and finger players never see it. The first direction or press that shows it
// only shows it, so that a stray key does not press whatever happened to be focused; the way
// back needs no focus and acts at once.

#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/focus.h"
#include "platform/touch_controls.h"

namespace touch_controls {

class MenuNavigation {
  public:
    static constexpr double kRepeatDelay = 0.45;     // unscaled seconds
    static constexpr double kRepeatInterval = 0.18;  // unscaled seconds

    struct Screens {
        // Which buttons lead back: the way out of a panel or screen ("Back", "No"...).
        std::function<bool(std::string_view operation)> isWayBack;
        // The hunt's pause button.
        std::string pauseOperation;
    };

    explicit MenuNavigation(Screens screens) : screens_(std::move(screens)) {}

    // Once per frame, after the step, while the frame's presses still read as down.
    // `navigating` is false while the hunt is being played.
    void Update(engine::Runtime& runtime, const Controls& controls, bool navigating);
    // The pointer was used: the focus hides until the next navigation.
    void HideFocus() { shown_ = false; }

    // The object to draw the focus around; nullptr while hidden, while the hunt is being
    // played, or when nothing holds it.
    engine::Object* shownFocus() const {
        return shown_ && navigating_ ? focus_.focused() : nullptr;
    }

  private:
    enum class Held { None, Up, Down, Left, Right };
    // The direction held now, `before` being the one held until now.
    static Held HeldDirection(const Controls& controls, Held before);
    static engine::FocusDirection ToFocus(Held held);
    // Whether the held direction should step now: at once when it changes, then on repeat.
    bool StepsNow(Held held, double now);

    Screens screens_;
    engine::InterfaceFocus focus_;
    bool shown_ = false;
    bool navigating_ = false;
    bool waitForRelease_ = false;
    Held held_ = Held::None;
    double nextRepeat_ = 0;
};

}  // namespace touch_controls
