/*
 * Keeps a number inside a range and reports changes to listeners. The value, range and rounding
 * setters all end in Store, which constrains, compares and only then writes and notifies; the
 * fraction and pointer setters are conversions layered on SetValue. A drag thus runs from pixel to
 * fraction to value under the same rules as an assignment.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Slider::SetMinValue(float min) {
    if (min == min_) return;
    min_ = min;
    Store(value_, Notify::Listeners);
}

void Slider::SetMaxValue(float max) {
    if (max == max_) return;
    max_ = max;
    Store(value_, Notify::Listeners);
}

void Slider::SetWholeNumbers(bool wholeNumbers) {
    if (wholeNumbers == wholeNumbers_) return;
    wholeNumbers_ = wholeNumbers;
    Store(value_, Notify::Listeners);
}

void Slider::SetValue(float value) {
    Store(value, Notify::Listeners);
}

void Slider::SetValueWithoutNotify(float value) {
    Store(value, Notify::Nobody);
}

float Slider::Constrain(float value) const {
    // Both comparisons below are false for NaN, which would otherwise pass through unclamped.
    if (std::isnan(value)) value = min_;
    // Minimum first, so a reversed range still gives one answer.
    if (value < min_) {
        value = min_;
    } else if (value > max_) {
        value = max_;
    }
    return wholeNumbers_ ? std::nearbyint(value) : value;
}

void Slider::Store(float value, Notify notify) {
    const float constrained = Constrain(value);
    if (constrained == value_) return;
    value_ = constrained;
    // Sent after the write, so a listener calling value() sees the new number.
    if (notify == Notify::Listeners) onValueChanged_.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (max_ == min_) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
    const float t = std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f);
    // With whole numbers on 0 to 10, fraction 0.26 becomes 2.6 and is stored as 3.
    SetValue(min_ + (max_ - min_) * t);
}

bool Slider::SetValueFromPointer(Vector2 screenPixel) {
    if (!usable()) return false;
    const auto* rect = object().GetComponent<RectTransform>();
    if (!rect) return false;
    const Rect area = rect->ScreenRect();
    const bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const float length = vertical ? area.size.y : area.size.x;
    if (length <= 0) return false;
    const float along = vertical ? screenPixel.y - area.min.y : screenPixel.x - area.min.x;
    float fraction = std::clamp(along / length, 0.0f, 1.0f);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) {
        // A pointer a quarter of the way from the left gives 0.75 for RightToLeft.
        fraction = 1 - fraction;
    }
    SetNormalizedValue(fraction);
    // True means the pointer was handled, even when the value stays the same.
    return true;
}

}  // namespace engine
