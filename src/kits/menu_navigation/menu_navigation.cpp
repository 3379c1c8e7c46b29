#include "kits/menu_navigation/menu_navigation.h"

#include <cmath>

#include "engine/runtime.h"
#include "engine/ui/pointer.h"

namespace touch_controls {

namespace {

// A stick counts as pushed from half way, so that resting thumbs and drift don't navigate.
constexpr float kStickThreshold = 0.5f;

float Pushed(float value) {
    return std::abs(value) >= kStickThreshold ? value : 0.0f;
}

float Key(const Controls& controls, std::string_view plus, std::string_view minus) {
    return (controls.GetButton(plus) ? 1.0f : 0.0f) - (controls.GetButton(minus) ? 1.0f : 0.0f);
}

}  // namespace

// Only called with a direction held.
engine::FocusDirection MenuNavigation::ToFocus(Held held) {
    switch (held) {
        case Held::Down:
            return engine::FocusDirection::Down;
        case Held::Left:
            return engine::FocusDirection::Left;
        case Held::Right:
            return engine::FocusDirection::Right;
        case Held::Up:
        case Held::None:
            break;
    }
    return engine::FocusDirection::Up;
}

MenuNavigation::Held MenuNavigation::HeldDirection(const Controls& controls, Held before) {
    const float x = controls.GetAxisRaw("Xbox Dpad X") +
                    Pushed(controls.GetAxisRaw("Joystick Move X")) + Key(controls, "Right", "Left");
    const float y = controls.GetAxisRaw("Xbox Dpad Y") +
                    Pushed(controls.GetAxisRaw("Joystick Move Y")) +
                    Key(controls, "Forward", "Back");
    // The direction held stays held while it is pushed at all, so that a thumb resting on a
    // diagonal does not flip between two directions from frame to frame.
    const bool stillHeld = (before == Held::Up && y > 0) || (before == Held::Down && y < 0) ||
                           (before == Held::Left && x < 0) || (before == Held::Right && x > 0);
    if (stillHeld) return before;
    if (x == 0 && y == 0) return Held::None;
    // Otherwise the stronger axis wins, so a diagonal push still picks one way.
    if (std::abs(y) >= std::abs(x)) return y > 0 ? Held::Up : Held::Down;
    return x > 0 ? Held::Right : Held::Left;
}

bool MenuNavigation::StepsNow(Held held, double now) {
    const bool changed = held != held_;
    held_ = held;
    if (held == Held::None) return false;
    if (changed) {
        nextRepeat_ = now + kRepeatDelay;
        return true;
    }
    if (now < nextRepeat_) return false;
    nextRepeat_ += kRepeatInterval;
    // After a long frame, repeat once rather than catching up with a burst.
    if (nextRepeat_ < now) nextRepeat_ = now + kRepeatInterval;
    return true;
}

void MenuNavigation::Update(engine::Runtime& runtime, const Controls& controls, bool navigating) {
    navigating_ = navigating;
    if (!navigating) {
        // A stick or key held while hunting (walking back, say) must not run down the panel
        // that opens next: directions count again once they have all been let go.
        held_ = Held::None;
        waitForRelease_ = true;
        if (controls.GetButtonDown("Pause"))
            engine::PressOperation(runtime, screens_.pauseOperation);
        return;
    }
    // Kept valid every frame, so the drawn focus follows panels as they open and close.
    if (shown_) focus_.Refresh(runtime);

    const Held held = HeldDirection(controls, held_);
    if (waitForRelease_ && held == Held::None) waitForRelease_ = false;
    const bool steps = !waitForRelease_ && StepsNow(held, runtime.time().unscaledTime());
    const bool press = controls.GetButtonDown("Jump") || controls.GetButtonDown("Use");
    const bool back = controls.GetButtonDown("Crouch") || controls.GetButtonDown("Pause");
    if (!steps && !press && !back) return;

    if (back) {
        shown_ = true;
        if (engine::Button* way = engine::FindReachableButton(runtime, screens_.isWayBack)) {
            way->Click();
        }
        return;
    }
    if (!shown_) {
        shown_ = true;
        focus_.Refresh(runtime);
        return;
    }
    if (press) {
        focus_.Submit();
    } else {
        focus_.Move(runtime, ToFocus(held));
    }
}

}  // namespace touch_controls
