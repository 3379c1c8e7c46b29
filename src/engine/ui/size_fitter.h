#pragma once
// Sizes an element to its content, per axis, keeping its anchors: to the content's minimum or
// preferred size, or not at all. The content's sizes come from, in this order:
//
//   a Text on the same object   preferred = its size estimate, minimum = 0 (text may overflow);
//   the active children         minimum = preferred = the span of their rectangles on that axis,
//                               measured from their anchor points (children stretched along the
//                               axis follow the element rather than size it, so they are left out).
//
// There are no layout groups: children keep the places they were given. The fitter applies when
// enabled and again every late frame, so content changed during a frame is fitted before drawing;
// call Fit() to apply at once.

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Object;

enum class FitMode { Unconstrained, MinSize, PreferredSize };

struct LayoutSizes {
    Vector2 min;
    Vector2 preferred;
};

// The minimum and preferred sizes of `object`'s content, as described above.
LayoutSizes LayoutSizesOf(const Object& object);

class ContentSizeFitter : public Component {
  public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Horizontal first, then vertical. Nothing without a RectTransform.
    void Fit();

  protected:
    void OnEnabled() override { Fit(); }
    void OnLateFrame() override { Fit(); }
};

}  // namespace engine
