#pragma once
// Scrolling a scroll view so that one of its children is centred in it: the level screen uses it to
// bring the current level into view. Positions are in canvas units; the interface is flat, so the
// bounds' third axis is always empty.

#include <array>

#include "platform/engine.h"

namespace Halvane::Extentions {

// An axis-aligned box in a rectangle's local space (its pivot at the origin).
struct Bounds {
    engine::Vector3 center;
    engine::Vector3 size;
};

class ScrollRectExtensions {
  public:
    // Moves the view's normalized position on `axis` so that `target` is centred, clamped to the
    // content's ends. Nothing without a target or a content, or when the content fits the view.
    static void ScrollToCenter(engine::ScrollView& scrollView, const engine::RectTransform* target,
                               engine::Axis axis);
    static void GetSnapToPositionToBringChildIntoView(engine::ScrollView& scrollView,
                                                      const engine::RectTransform* child);
    // `distance` over (content size - view size) along axis 0 (x), 1 (y) or 2 (z); 0 when the
    // content is no larger than the view, or for another axis index (logged).
    static float NormalizeScrollDistance(const engine::ScrollView& scrollView, int axis,
                                         float distance);
    // The box around `source`'s four corners in `target`'s local space; empty without a source.
    static Bounds TransformBoundsTo(const engine::RectTransform* source,
                                    const engine::RectTransform& target);

  private:
    static const engine::RectTransform& View(const engine::ScrollView& scrollView);
    // Content size minus view size along the axis index.
    static float Room(const engine::ScrollView& scrollView, int axis);
    static std::array<engine::Vector3, 4> corners;
};

}  // namespace Halvane::Extentions
