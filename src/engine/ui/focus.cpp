/*
 * Chooses which button or slider holds the focus and moves it by geometry in screen pixels.
 * Refresh, Move and FindReachableButton share one scan, which tests each control with a pointer
 * hit at its centre and passes on the reachable ones with their rectangles. Move refreshes first,
 * so it starts from a control that is still reachable, then either steps a slider or scores the
 * other controls. Take is the one place that writes the two references, and it keeps at most one
 * of them set.
 */
#include "engine/ui/focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// How much more a step across the direction counts than one along it.
constexpr float kAcrossWeight = 2;

const RectTransform* RectOf(const Component& control) {
    return control.object().GetComponent<RectTransform>();
}

// `find` is the pointer query for the control's type. Comparing its answer with this very control
// rejects one that is covered, and also one whose centre leads to another handler.
template <class Control, class Find>
bool ReachableBy(Runtime& runtime, const Control& control, Find find) {
    if (!control.usable()) return false;
    const RectTransform* rect = RectOf(control);
    return rect && find(runtime, rect->ScreenRect().center()) == &control;
}

Vector2 Unit(FocusDirection direction) {
    switch (direction) {
        case FocusDirection::Up:
            return {0, 1};
        case FocusDirection::Down:
            return {0, -1};
        case FocusDirection::Left:
            return {-1, 0};
        case FocusDirection::Right:
            return {1, 0};
    }
    return {};
}

// +1 when `direction` moves the slider towards its maximum, -1 towards its minimum, 0 when the
// direction runs across the slider.
int SliderSense(const Slider& slider, FocusDirection direction) {
    // Up and Right count as plus because screen y grows upwards. A slider that runs RightToLeft or
    // TopToBottom has its maximum at the minus end, so the sign flips.
    const bool horizontal = direction == FocusDirection::Left || direction == FocusDirection::Right;
    const bool towardsPlus = direction == FocusDirection::Right || direction == FocusDirection::Up;
    switch (slider.direction) {
        case SliderDirection::LeftToRight:
            return horizontal ? (towardsPlus ? 1 : -1) : 0;
        case SliderDirection::RightToLeft:
            return horizontal ? (towardsPlus ? -1 : 1) : 0;
        case SliderDirection::BottomToTop:
            return horizontal ? 0 : (towardsPlus ? 1 : -1);
        case SliderDirection::TopToBottom:
            return horizontal ? 0 : (towardsPlus ? -1 : 1);
    }
    return 0;
}

bool Step(Slider& slider, int sense) {
    // A range of 0 to 1 steps by 0.1. With whole numbers, 0 to 25 gives 2.5, rounded to 3, while 0
    // to 3 gives 0.3, which would round to 0 and never move, so it is raised to 1.
    float step = (slider.maxValue() - slider.minValue()) / 10;
    if (slider.wholeNumbers()) step = std::max(std::round(step), 1.0f);
    const float before = slider.value();
    slider.SetValue(before + static_cast<float>(sense) * step);
    // Compares the values instead of assuming a change, so a step that leaves the slider where it
    // was reports false.
    return slider.value() != before;
}

// Every reachable control, each with its rectangle.
template <class Visit>
void ForEachReachable(Runtime& runtime, Visit visit) {
    // Goes through the runtime's objects and not the canvases, because each Reachable call makes
    // its own canvas walk and those can't nest.
    runtime.ForEachObjectOfType<Button>([&](Button& button) {
        // Reachable has already required a RectTransform, so RectOf's result can be dereferenced.
        if (Reachable(runtime, button)) visit(&button, nullptr, RectOf(button)->ScreenRect());
    });
    runtime.ForEachObjectOfType<Slider>([&](Slider& slider) {
        if (Reachable(runtime, slider)) visit(nullptr, &slider, RectOf(slider)->ScreenRect());
    });
}

// The order in which a screen's controls come first: the topmost, then the leftmost. Reachable
// controls don't share a centre, so the order is strict.
bool ComesBefore(Vector2 centre, Vector2 other) {
    return centre.y > other.y || (centre.y == other.y && centre.x < other.x);
}

}  // namespace

bool Reachable(Runtime& runtime, const Button& button) {
    return ReachableBy(runtime, button, FindButtonAt);
}

bool Reachable(Runtime& runtime, const Slider& slider) {
    return ReachableBy(runtime, slider, FindSliderAt);
}

Button* FindReachableButton(Runtime& runtime,
                            const std::function<bool(std::string_view operation)>& wanted) {
    Button* best = nullptr;
    Vector2 bestCentre;
    // The scan comes in no screen order, so the best match so far is kept and replaced only by one
    // that comes before it.
    ForEachReachable(runtime, [&](Button* button, Slider*, Rect rect) {
        if (!button || !wanted(button->operation)) return;
        if (best && !ComesBefore(rect.center(), bestCentre)) return;
        best = button;
        bestCentre = rect.center();
    });
    return best;
}

void InterfaceFocus::Refresh(Runtime& runtime) {
    if (Button* button = button_.Get(); button && Reachable(runtime, *button)) return;
    if (Slider* slider = slider_.Get(); slider && Reachable(runtime, *slider)) return;
    // Dropped before the scan, so that the focus ends up empty when no control is reachable.
    Clear();
    Vector2 bestCentre;
    bool found = false;
    ForEachReachable(runtime, [&](Button* button, Slider* slider, Rect rect) {
        if (found && !ComesBefore(rect.center(), bestCentre)) return;
        // The focus is taken provisionally and passes on whenever an earlier control turns up.
        Take(button, slider);
        bestCentre = rect.center();
        found = true;
    });
}

bool InterfaceFocus::Move(Runtime& runtime, FocusDirection direction) {
    // With no focus yet, this picks the first control, and the move then starts from there within
    // the same call.
    Refresh(runtime);
    if (!focused()) return false;
    if (Slider* slider = slider_.Get()) {
        // The step's result is returned even when the value didn't change, so a slider at its end
        // keeps the focus. Only directions across it go on to the search below.
        if (const int sense = SliderSense(*slider, direction)) return Step(*slider, sense);
    }
    const Rect fromRect = FocusedRect();
    const Vector2 from = fromRect.center();
    const Vector2 along = Unit(direction);
    // Only what lies past the focused control's edge counts as in that direction, so that a
    // neighbour in the same row is never taken for the one above it.
    const float edge =
        std::abs(along.x) * fromRect.size.x / 2 + std::abs(along.y) * fromRect.size.y / 2;
    const Object* current = focused();
    float bestScore = std::numeric_limits<float>::infinity();
    Button* bestButton = nullptr;
    Slider* bestSlider = nullptr;
    ForEachReachable(runtime, [&](Button* button, Slider* slider, Rect rect) {
        const Object& object = button ? button->object() : slider->object();
        // Compared by object, so another control on the focused object is skipped too.
        if (&object == current) return;
        const Vector2 offset = rect.center() - from;
        const float ahead = offset.x * along.x + offset.y * along.y;
        if (ahead <= edge) return;
        // The size of the cross product with a unit direction is the sideways distance. Going up
        // from (200, 100), a control at (230, 180) scores 80 + 2 * 30 = 140, so one straight above
        // at (200, 230), scoring 130, wins although it is farther up.
        const float across = std::abs(offset.x * along.y - offset.y * along.x);
        const float score = ahead + kAcrossWeight * across;
        // On equal scores the first one visited stays, so buttons win over sliders.
        if (score < bestScore) {
            bestScore = score;
            bestButton = button;
            bestSlider = slider;
        }
    });
    if (!bestButton && !bestSlider) return false;
    Take(bestButton, bestSlider);
    return true;
}

bool InterfaceFocus::Submit() {
    Button* button = button_.Get();
    // A focused slider leaves the button reference empty, so submitting on it does nothing and
    // returns false.
    return button && button->Click();
}

Object* InterfaceFocus::focused() const {
    if (Button* button = button_.Get()) return &button->object();
    if (Slider* slider = slider_.Get()) return &slider->object();
    return nullptr;
}

void InterfaceFocus::Clear() {
    Take(nullptr, nullptr);
}

void InterfaceFocus::Take(Button* button, Slider* slider) {
    // Both references are written every time, so taking a slider releases the button and the other
    // way round.
    button_ = button ? button->ref<Button>() : Ref<Button>();
    slider_ = slider ? slider->ref<Slider>() : Ref<Slider>();
}

Rect InterfaceFocus::FocusedRect() const {
    const Object* object = focused();
    const auto* rect = object ? object->GetComponent<RectTransform>() : nullptr;
    return rect ? rect->ScreenRect() : Rect{};
}

}  // namespace engine
