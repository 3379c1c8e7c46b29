/*
 * Measures what an object holds and resizes its rectangle to match. LayoutSizesOf picks the
 * source, a text label or the children's combined extent, and Fit applies the result to each axis
 * whose mode asks for it. Running it again on unchanged content asks for the same sizes.
 */
#include "engine/ui/size_fitter.h"

#include <algorithm>
#include <limits>

#include "engine/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

float ChildrenSpan(const Object& object, Axis axis) {
    // Starting inverted lets the first child set both ends and leaves no span when none qualifies.
    // Offsets -50 to 50 and 20 to 120 give 170.
    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
    for (const Object* child : object.children()) {
        if (!child->activeSelf()) continue;
        const auto* rect = child->GetComponent<RectTransform>();
        if (!rect || AlongAxis(rect->anchorMin, axis) != AlongAxis(rect->anchorMax, axis)) {
            continue;
        }
        low = std::min(low, AlongAxis(rect->offsetMin(), axis));
        high = std::max(high, AlongAxis(rect->offsetMax(), axis));
    }
    return high > low ? high - low : 0.0f;
}

}  // namespace

LayoutSizes LayoutSizesOf(const Object& object) {
    if (const auto* text = object.GetComponent<Text>()) return {{}, text->PreferredSize()};
    const Vector2 span{ChildrenSpan(object, Axis::Horizontal),
                       ChildrenSpan(object, Axis::Vertical)};
    return {span, span};
}

void ContentSizeFitter::Fit() {
    auto* rect = object().GetComponent<RectTransform>();
    if (!rect) return;
    // Measured once, before either axis is resized.
    const LayoutSizes sizes = LayoutSizesOf(object());
    for (const Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        const FitMode mode = axis == Axis::Horizontal ? horizontalFit : verticalFit;
        if (mode == FitMode::Unconstrained) continue;
        const Vector2 wanted = mode == FitMode::MinSize ? sizes.min : sizes.preferred;
        rect->SetSizeWithCurrentAnchors(axis, AlongAxis(wanted, axis));
    }
}

}  // namespace engine
