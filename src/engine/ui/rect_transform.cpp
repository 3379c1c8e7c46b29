/*
 * Works out where interface rectangles lie by climbing the object hierarchy. CanvasRect asks
 * ParentRectOf for the enclosing rectangle, which goes through LayoutRectOf to the parent's own
 * CanvasRect, and so on up until a root canvas or the screen ends the climb. The other queries
 * build on that result or on ParentSize, and ScreenRect turns canvas units into pixels at the very
 * end. The setters solve the same equations backwards, writing anchors, sizeDelta and
 * anchoredPosition so that the next query yields the size or inset asked for.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

// The canvas on `object` when it is a root canvas, else nullptr.
Canvas* OwnRootCanvas(const Object& object) {
    Canvas* canvas = object.GetComponent<Canvas>();
    return canvas && canvas->isRootCanvas() ? canvas : nullptr;
}

Rect ScreenArea(const Object& object) {
    const Application& app = object.runtime().application();
    return {{0, 0},
            {static_cast<float>(app.screenWidth()), static_cast<float>(app.screenHeight())}};
}

// The rectangle `object` is laid out in.
Rect ParentRectOf(const Object& object) {
    return object.parent() ? LayoutRectOf(*object.parent()) : ScreenArea(object);
}

}  // namespace

Rect LayoutRectOf(const Object& object) {
    if (const Canvas* canvas = OwnRootCanvas(object)) return {{0, 0}, canvas->size()};
    if (const auto* rect = object.GetComponent<RectTransform>()) return rect->CanvasRect();
    // An object with neither component passes the question up, so plain grouping objects leave
    // their children's layout unchanged.
    return ParentRectOf(object);
}

Canvas* RootCanvasOf(const Object& object) {
    // The climb goes on past the first canvas found, each higher one replacing it, so a nested
    // canvas gives way to the one that holds it.
    Canvas* outermost = nullptr;
    for (const Object* current = &object; current; current = current->parent()) {
        if (Canvas* canvas = current->GetComponent<Canvas>()) outermost = canvas;
    }
    return outermost;
}

Canvas* RectTransform::rootCanvas() const {
    return RootCanvasOf(object());
}

Vector2 RectTransform::ParentSize() const {
    return ParentRectOf(object()).size;
}

Vector2 RectTransform::size() const {
    if (const Canvas* canvas = OwnRootCanvas(object())) return canvas->size();
    return Scale(ParentSize(), anchorMax - anchorMin) + sizeDelta;
}

Rect RectTransform::localRect() const {
    const Vector2 extent = size();
    return {Vector2{} - Scale(extent, pivot), extent};
}

// On one axis, with a parent from 0 to 800, anchors 0.25 and 0.75, pivot 0.5, sizeDelta -20 and no
// offset: the anchors fall at 200 and 600, the extent is 400 - 20 = 380, the pivot lies at 400,
// and the rectangle runs from 210 to 590.
Rect RectTransform::CanvasRect() const {
    if (const Canvas* canvas = OwnRootCanvas(object())) return {{0, 0}, canvas->size()};
    const Rect parent = ParentRectOf(object());
    const Vector2 anchorLow = parent.min + Scale(parent.size, anchorMin);
    const Vector2 anchorHigh = parent.min + Scale(parent.size, anchorMax);
    const Vector2 extent = Scale(parent.size, anchorMax - anchorMin) + sizeDelta;
    const Vector2 pivotAt = anchorLow + Scale(anchorHigh - anchorLow, pivot) + anchoredPosition;
    return {pivotAt - Scale(extent, pivot), extent};
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
    const Rect rect = CanvasRect();
    const Vector2 low = rect.min;
    const Vector2 high = rect.max();
    return {low, Vector2{low.x, high.y}, high, Vector2{high.x, low.y}};
}

Rect RectTransform::ScreenRect() const {
    const Canvas* canvas = rootCanvas();
    const float scale = canvas ? canvas->scale() : 1.0f;
    const Rect rect = CanvasRect();
    // A root canvas's rectangle starts at (0, 0), so scaling both position and size is enough; no
    // offset is needed.
    return {rect.min * scale, rect.size * scale};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const float parent = AlongAxis(ParentSize(), axis);
    const float anchorSpan = AlongAxis(anchorMax, axis) - AlongAxis(anchorMin, axis);
    // Solves the size formula for sizeDelta: with a parent of 800, an anchor span of 0.5 and a
    // wanted size of 300, it stores 300 - 400 = -100.
    SetAlongAxis(sizeDelta, axis, size - parent * anchorSpan);
}

// Both anchors collapse onto the chosen edge, so sizeDelta alone is the size there. For Right with
// inset 10, size 100 and pivot 0.5, anchoredPosition becomes -10 - 50 = -60, which puts the far
// side 10 units inside the parent's edge.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const Axis axis = edge == Edge::Top || edge == Edge::Bottom ? Axis::Vertical : Axis::Horizontal;
    const bool farEdge = edge == Edge::Top || edge == Edge::Right;
    const float anchor = farEdge ? 1.0f : 0.0f;
    SetAlongAxis(anchorMin, axis, anchor);
    SetAlongAxis(anchorMax, axis, anchor);
    SetAlongAxis(sizeDelta, axis, size);
    const float pivotOnAxis = AlongAxis(pivot, axis);
    SetAlongAxis(anchoredPosition, axis,
                 farEdge ? -inset - size * (1 - pivotOnAxis) : inset + size * pivotOnAxis);
}

Vector2 RectTransform::up() const {
    const float radians = rotation * kDegreesToRadians;
    return {-std::sin(radians), std::cos(radians)};
}

void RectTransform::SetUp(Vector2 direction) {
    const bool usable = std::isfinite(direction.x) && std::isfinite(direction.y) &&
                        (direction.x != 0 || direction.y != 0);
    // The inverse of up(): direction (1, 0) gives -90 degrees, from which up() returns (1, 0)
    // again, within rounding. Length does not matter to atan2, so the direction need not be
    // normalised.
    rotation = usable ? std::atan2(-direction.x, direction.y) * kRadiansToDegrees : 0.0f;
}

}  // namespace engine
