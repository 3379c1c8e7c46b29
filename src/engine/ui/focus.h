#pragma once
// A focus over the interface's buttons and sliders, for players without a pointer: a gamepad's
// D-pad, the arrow keys. A control can hold the focus while a click at the centre of its rectangle
// would reach it (engine/ui/pointer.h): shown, enabled, interactable and not covered. So only
// the open panel's controls are reachable while a panel is up, just as for a finger.

#include <functional>
#include <string_view>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"

namespace engine {

class Object;
class Runtime;

enum class FocusDirection { Up, Down, Left, Right };

// Whether a click at the centre of the control's rectangle would reach it.
bool Reachable(Runtime& runtime, const Button& button);
bool Reachable(Runtime& runtime, const Slider& slider);

// The reachable button whose operation `wanted` accepts, the topmost (then leftmost) on the
// screen when several are; nullptr when none.
Button* FindReachableButton(Runtime& runtime,
                            const std::function<bool(std::string_view operation)>& wanted);

class InterfaceFocus {
  public:
    // Keeps the focus while its control stays reachable, or else gives it to the topmost
    // (then leftmost) reachable control: the first thing on a new screen or panel.
    void Refresh(Runtime& runtime);
    // Moves the focus to the nearest reachable control whose centre lies past the focused one's
    // edge in `direction`, weighing distance across the direction twice as heavily as along it,
    // so that a row is followed before a jump to another. A focused slider takes the directions
    // along it as a tenth of its range (at least one, with whole numbers) instead. Returns
    // whether the focus or a value moved.
    bool Move(Runtime& runtime, FocusDirection direction);
    // Clicks the focused button; returns whether a click ran.
    bool Submit();

    // The focused control's object; nullptr when nothing holds the focus.
    Object* focused() const;
    void Clear();

  private:
    void Take(Button* button, Slider* slider);
    Rect FocusedRect() const;

    Ref<Button> button_;
    Ref<Slider> slider_;
};

}  // namespace engine
