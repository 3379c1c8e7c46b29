/*
 * Turns fingers on the screen into touch events for the binding table. OnScreenPointers finds the
 * control under a new finger, remembers the pair if the control accepts it, and passes that
 * finger's later moves and its lift to the same control, wherever the finger goes. The control
 * turns positions into a deflection no longer than 1, or a button's 1 and 0, and hands them to
 * Apply. It serves one finger at a time, and letting go feeds zeros, because an axis keeps its
 * last value.
 */
#include "kits/touch/on_screen_control.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/pointer.h"
#include "kits/touch/touch_binding_table.h"

namespace touch_controls {

bool OnScreenControl::PointerDown(PointerId pointer, engine::Vector2 screenPixel) {
    const auto* rect = object().GetComponent<engine::RectTransform>();
    if (held_ || !IsActiveAndEnabled() || !rect) return false;
    const engine::Rect area = rect->ScreenRect();
    if (!area.Contains(screenPixel)) return false;
    // Set before the PointerMove below, which ignores a finger that does not hold the control.
    held_ = true;
    pointer_ = pointer;
    if (kind == ControlKind::Button) {
        FeedButton(true);
        return true;
    }
    // A pad measures from where the finger landed, so it starts at zero; a stick measures from its
    // centre, so an off-centre touch deflects at once.
    origin_ = kind == ControlKind::Pad ? screenPixel : area.center();
    PointerMove(pointer, screenPixel);
    return true;
}

void OnScreenControl::PointerMove(PointerId pointer, engine::Vector2 screenPixel) {
    if (!held_ || pointer != pointer_ || kind == ControlKind::Button) return;
    if (kind == ControlKind::Stick) {
        // The stick's centre follows the layout, which a window resize changes under the finger.
        if (const auto* rect = object().GetComponent<engine::RectTransform>()) {
            origin_ = rect->ScreenRect().center();
        }
    }
    const float reach = RadiusPixels();
    if (reach <= 0) return;
    // Screens report y down; the pointer's pixels have y up.
    engine::Vector2 deflection{(screenPixel.x - origin_.x) / reach,
                               (origin_.y - screenPixel.y) / reach};
    const float length = std::sqrt(deflection.x * deflection.x + deflection.y * deflection.y);
    // Caps the length but keeps the direction: with a reach of 50, a finger 100 pixels to the
    // right gives (2, 0), fed as (1, 0).
    if (length > 1) deflection = deflection * (1 / length);
    FeedDeflection(deflection);
}

void OnScreenControl::PointerUp(PointerId pointer) {
    if (!held_ || pointer != pointer_) return;
    held_ = false;
    if (kind == ControlKind::Button) {
        FeedButton(false);
    } else {
        FeedDeflection({0, 0});
    }
}

void OnScreenControl::OnDisabled() {
    // Without this, a control disabled under a finger would leave its button or axis on. The
    // finger's later lift then finds held_ false and does nothing.
    if (held_) PointerUp(pointer_);
}

float OnScreenControl::RadiusPixels() const {
    const auto* rect = object().GetComponent<engine::RectTransform>();
    if (!rect) return 0;
    // A set radius grows with the canvas: 60 at scale 2 reaches 120 pixels. Otherwise half the
    // shorter side counts, so a 200 by 120 area reaches 60.
    if (radius > 0) {
        const engine::Canvas* canvas = rect->rootCanvas();
        return radius * (canvas ? canvas->scale() : 1.0f);
    }
    const engine::Vector2 size = rect->ScreenRect().size;
    return std::min(size.x, size.y) / 2;
}

void OnScreenControl::FeedDeflection(engine::Vector2 deflection) {
    deflection_ = deflection;
    Controls& controls = GetControls(runtime());
    if (!code.empty()) Apply(controls, {Device::Touch, code, deflection.x});
    if (!yCode.empty()) Apply(controls, {Device::Touch, yCode, deflection.y});
}

void OnScreenControl::FeedButton(bool down) {
    if (!code.empty()) Apply(GetControls(runtime()), {Device::Touch, code, down ? 1.0f : 0.0f});
}

OnScreenControl* FindOnScreenControlAt(engine::Runtime& runtime, engine::Vector2 screenPixel) {
    engine::Graphic* graphic = engine::FindGraphicAt(runtime, screenPixel);
    if (!graphic) return nullptr;
    // Disabled controls are passed over, so an enabled one further up can still take the finger.
    for (engine::Object* object = &graphic->object(); object; object = object->parent()) {
        for (OnScreenControl* control : object->GetComponents<OnScreenControl>()) {
            if (control->IsActiveAndEnabled()) return control;
        }
    }
    return nullptr;
}

bool OnScreenPointers::Down(engine::Runtime& runtime, PointerId pointer,
                            engine::Vector2 screenPixel) {
    // A finger that goes down again without having been seen to lift lets go first.
    Up(pointer);
    OnScreenControl* control = FindOnScreenControlAt(runtime, screenPixel);
    if (!control || !control->PointerDown(pointer, screenPixel)) return false;
    held_[pointer] = control->ref<OnScreenControl>();
    return true;
}

bool OnScreenPointers::Move(PointerId pointer, engine::Vector2 screenPixel) {
    const auto found = held_.find(pointer);
    if (found == held_.end()) return false;
    // If the control has gone, the finger still counts as held until it lifts.
    if (OnScreenControl* control = found->second.Get()) control->PointerMove(pointer, screenPixel);
    return true;
}

bool OnScreenPointers::Up(PointerId pointer) {
    const auto found = held_.find(pointer);
    if (found == held_.end()) return false;
    if (OnScreenControl* control = found->second.Get()) control->PointerUp(pointer);
    held_.erase(found);
    return true;
}

// Ends because each Up erases its entry; Up takes the id by value, so it outlives that entry.
void OnScreenPointers::ReleaseAll() {
    while (!held_.empty()) Up(held_.begin()->first);
}

bool OnScreenPointers::Holds(PointerId pointer) const {
    return held_.count(pointer) > 0;
}

}  // namespace touch_controls
