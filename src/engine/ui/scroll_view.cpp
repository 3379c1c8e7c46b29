/*
 * Converts between where a content rectangle lies and a scroll fraction, one axis at a time.
 * Reading and writing share one formula over rectangles in canvas units, so with content larger
 * than the view a written fraction reads back, rounding aside. Nothing is cached: the fraction is
 * derived from the rectangles on each call.
 */
#include "engine/ui/scroll_view.h"

#include "engine/object.h"

namespace engine {

const RectTransform* ScrollView::View() const {
    if (const RectTransform* own = viewport.Get()) return own;
    return object().GetComponent<RectTransform>();
}

float ScrollView::NormalizedPosition(Axis axis) const {
    const RectTransform* moved = content.Get();
    const RectTransform* view = View();
    if (!moved || !view) return 0;
    const Rect contentRect = moved->CanvasRect();
    const Rect viewRect = view->CanvasRect();
    const float contentMin = AlongAxis(contentRect.min, axis);
    const float viewMin = AlongAxis(viewRect.min, axis);
    const float hidden = AlongAxis(contentRect.size, axis) - AlongAxis(viewRect.size, axis);
    // Leaves the division below a positive divisor.
    if (hidden <= 0) return viewMin > contentMin ? 1.0f : 0.0f;
    return (viewMin - contentMin) / hidden;
}

void ScrollView::SetNormalizedPosition(Axis axis, float value) {
    RectTransform* moved = content.Get();
    const RectTransform* view = View();
    if (!moved || !view) return;
    const Rect contentRect = moved->CanvasRect();
    const Rect viewRect = view->CanvasRect();
    const float hidden = AlongAxis(contentRect.size, axis) - AlongAxis(viewRect.size, axis);
    // With view min 0, content 300 and view 100, value 0.25 wants the content's min at -50.
    const float wantedMin = AlongAxis(viewRect.min, axis) - value * hidden;
    // The content's rectangle moves one for one with its anchored position.
    const float shift = wantedMin - AlongAxis(contentRect.min, axis);
    SetAlongAxis(moved->anchoredPosition, axis, AlongAxis(moved->anchoredPosition, axis) + shift);
    SetAlongAxis(velocity, axis, 0);
}

}  // namespace engine
