/*
 * Scrolls a view so that a chosen item sits at its centre, as far as the content's ends allow.
 * Rectangles are first brought into the view's pivot-based space, the item's offset from the
 * centre is measured there, and that distance is divided by the scrollable room to give a change
 * in normalized position.
 */
#include "device/scroll_rect_extensions.h"

#include <algorithm>
#include <limits>

namespace Halvane::Extentions {

// Scratch space that each TransformBoundsTo call with a source overwrites; its contents mean
// nothing between calls.
std::array<engine::Vector3, 4> ScrollRectExtensions::corners{};

namespace {

// The rectangle's pivot in canvas units: the origin of its local space.
engine::Vector2 PivotPoint(const engine::RectTransform& rect) {
    // For example, a left edge at 100, a width of 200 and a pivot of 0.5 put the origin at x =
    // 200.
    const engine::Rect area = rect.CanvasRect();
    return {area.min.x + area.size.x * rect.pivot.x, area.min.y + area.size.y * rect.pivot.y};
}

float Along(const engine::Vector3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

}  // namespace

const engine::RectTransform& ScrollRectExtensions::View(const engine::ScrollView& scrollView) {
    if (const engine::RectTransform* viewport = scrollView.viewport.Get()) return *viewport;
    return *scrollView.object().GetComponent<engine::RectTransform>();
}

// Only shifts the corners by the target's pivot; the target's own rotation or scale is not undone,
// so sizes stay in canvas units.
Bounds ScrollRectExtensions::TransformBoundsTo(const engine::RectTransform* source,
                                               const engine::RectTransform& target) {
    if (source == nullptr) return {};
    const std::array<engine::Vector2, 4> world = source->GetWorldCorners();
    const engine::Vector2 origin = PivotPoint(target);
    for (std::size_t i = 0; i < 4; ++i) {
        corners[i] = {world[i].x - origin.x, world[i].y - origin.y, 0};
    }
    // Taking the minimum and maximum over the four corners makes the result independent of their
    // order, and gives the enclosing upright box if the source is turned.
    engine::Vector3 low = corners[0], high = corners[0];
    for (const engine::Vector3& corner : corners) {
        low = {std::min(low.x, corner.x), std::min(low.y, corner.y), 0};
        high = {std::max(high.x, corner.x), std::max(high.y, corner.y), 0};
    }
    return {{(low.x + high.x) / 2, (low.y + high.y) / 2, 0}, {high.x - low.x, high.y - low.y, 0}};
}

float ScrollRectExtensions::Room(const engine::ScrollView& scrollView, int axis) {
    const engine::RectTransform& view = View(scrollView);
    const Bounds content = TransformBoundsTo(scrollView.content.Get(), view);
    const engine::Vector2 viewSize = view.size();
    const engine::Vector3 viewBounds{viewSize.x, viewSize.y, 0};
    // Positive when the content is larger than the view along this axis: content 1000 long in a
    // view of 400 leaves 600 to scroll. Zero or less means that it fits.
    return Along(content.size, axis) - Along(viewBounds, axis);
}

float ScrollRectExtensions::NormalizeScrollDistance(const engine::ScrollView& scrollView, int axis,
                                                    float distance) {
    if (axis < 0 || axis > 2) {
        engine::LogError("ScrollRectExtensions: no axis " + std::to_string(axis));
        return 0;
    }
    const float room = Room(scrollView, axis);
    // Content no larger than the view can't scroll: no distance moves it.
    if (!(room > std::numeric_limits<float>::epsilon())) return 0;
    return distance / room;
}

void ScrollRectExtensions::ScrollToCenter(engine::ScrollView& scrollView,
                                          const engine::RectTransform* target, engine::Axis axis) {
    if (target == nullptr || !scrollView.content) return;
    const bool vertical = axis == engine::Axis::Vertical;
    // Content that fits the view stays where it was laid out: there is nothing to centre by.
    if (!(Room(scrollView, vertical ? 1 : 0) > std::numeric_limits<float>::epsilon())) return;
    const engine::RectTransform& view = View(scrollView);
    const Bounds item = TransformBoundsTo(target, view);
    const engine::Rect local = view.localRect();
    const engine::Vector2 viewCenter = local.center();
    // Both centres are measured from the view's pivot, so they can be subtracted directly.
    const float distance = vertical ? viewCenter.y - item.center.y : viewCenter.x - item.center.x;
    // With the view's centre at 0, an item at y = -150 gives a distance of 150; over a room of 600
    // that is 0.25, so a position of 1 becomes 0.75.
    const float moved = scrollView.NormalizedPosition(axis) -
                        NormalizeScrollDistance(scrollView, vertical ? 1 : 0, distance);
    // An item near either end would need a position outside 0 to 1; the clamp stops at the end and
    // leaves it off centre.
    scrollView.SetNormalizedPosition(axis, std::clamp(moved, 0.0f, 1.0f));
}

void ScrollRectExtensions::GetSnapToPositionToBringChildIntoView(
    engine::ScrollView& scrollView, const engine::RectTransform* child) {
    // Horizontal only: a list that overflows just vertically is left where it is.
    ScrollToCenter(scrollView, child, engine::Axis::Horizontal);
}

}  // namespace Halvane::Extentions
