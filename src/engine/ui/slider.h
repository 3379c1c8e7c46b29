#pragma once
// A value between a minimum and a maximum. Assigning clamps (and rounds, with whole numbers); the
// listeners hear only real changes, so code can assign freely without echoes. Hosts drag it by
// handing the pointer position to SetValueFromPointer.

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/listeners.h"

namespace engine {

// Where the minimum sits along the slider's rectangle.
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Component {
  public:
    bool interactable = true;
    SliderDirection direction = SliderDirection::LeftToRight;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    // Changing the range or rounding re-applies them to the value, notifying when it moves.
    void SetMinValue(float min);
    void SetMaxValue(float max);
    void SetWholeNumbers(bool wholeNumbers);

    float value() const { return value_; }
    // Clamped to [min, max] (rounded to the nearest whole number, halves to even, when asked);
    // not a number reads as the minimum. Notifies when the stored value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);

    // The value as a fraction of the range; 0 when the range is empty.
    float normalizedValue() const;
    void SetNormalizedValue(float fraction);

    Listeners<float>& onValueChanged() { return onValueChanged_; }

    // Whether a drag would move it: active, enabled and interactable.
    bool usable() const { return interactable && IsActiveAndEnabled(); }

    // Sets the value from where the pointer (screen pixels) lies along the slider's rectangle, as
    // a drag does. Does nothing, returning false, unless the slider is active, enabled and
    // interactable and its object has a RectTransform with some length.
    bool SetValueFromPointer(Vector2 screenPixel);

  private:
    float Constrain(float value) const;
    enum class Notify { Listeners, Nobody };
    void Store(float value, Notify notify);

    float min_ = 0;
    float max_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
    Listeners<float> onValueChanged_;
};

}  // namespace engine
