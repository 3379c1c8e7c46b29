#pragma once
// A view onto content larger than itself. The normalized position says, per axis, how far the
// content has been scrolled: 0 shows its left or bottom end, 1 its right or top end. Setting it
// moves the content (it is not clamped, so a value outside [0, 1] pulls the content past its
// end) and stops any scrolling motion.

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class ScrollView : public Component {
  public:
    Ref<RectTransform> content;
    // The visible area; none means the scroll view's own rectangle.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    // Scrolling motion in canvas units per second, for hosts that fling the content.
    Vector2 velocity;

    // (view min − content min) / (content size − view size). When the content is no larger than
    // the view: 1 if the view's min lies beyond the content's, else 0. 0 without content.
    float NormalizedPosition(Axis axis) const;
    // Moves the content so that content min = view min − value × (content size − view size).
    void SetNormalizedPosition(Axis axis, float value);

    float horizontalNormalizedPosition() const { return NormalizedPosition(Axis::Horizontal); }
    float verticalNormalizedPosition() const { return NormalizedPosition(Axis::Vertical); }
    void SetHorizontalNormalizedPosition(float value) {
        SetNormalizedPosition(Axis::Horizontal, value);
    }
    void SetVerticalNormalizedPosition(float value) {
        SetNormalizedPosition(Axis::Vertical, value);
    }

  private:
    const RectTransform* View() const;
};

}  // namespace engine
