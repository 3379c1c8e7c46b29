#pragma once
// Placement of an interface element inside its parent's rectangle, per axis as the platform lays
// it out (see Rect in engine/math.h for the units):
//
//   size            = parent size × (anchorMax − anchorMin) + sizeDelta
//   pivot position  = the point between the anchor points chosen by the pivot, + anchoredPosition
//   lower-left      = pivot position − size × pivot
//
// The parent's rectangle is that of the nearest ancestor carrying a RectTransform or a root
// Canvas; a root canvas's own rectangle is the whole canvas, whatever its anchors say. An element
// outside any canvas is laid out in the screen, one unit per pixel. Placement is 2D only: the
// object's 3D transform (position, rotation, scale) plays no part, since the canvases are overlays.
// Nothing is cached: every query reads the current hierarchy and screen size.

#include <array>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Canvas;
class Object;

enum class Axis { Horizontal = 0, Vertical = 1 };
enum class Edge { Left, Right, Top, Bottom };

inline float AlongAxis(Vector2 v, Axis axis) {
    return axis == Axis::Horizontal ? v.x : v.y;
}
inline void SetAlongAxis(Vector2& v, Axis axis, float value) {
    (axis == Axis::Horizontal ? v.x : v.y) = value;
}

class RectTransform : public Component {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
    Vector2 anchoredPosition;
    // A turn about the pivot, in degrees anticlockwise, for drawing only: layout and hit tests
    // take the rectangle as it lies unturned.
    float rotation = 0;

    // The size of the rectangle this one is laid out in.
    Vector2 ParentSize() const;
    Vector2 size() const;
    // The rectangle relative to the pivot: min = −size × pivot.
    Rect localRect() const;
    // The lower-left and upper-right corners relative to their anchor points.
    Vector2 offsetMin() const { return anchoredPosition - Scale(sizeDelta, pivot); }
    Vector2 offsetMax() const { return anchoredPosition + Scale(sizeDelta, Vector2{1, 1} - pivot); }

    // The rectangle in canvas units.
    Rect CanvasRect() const;
    // Bottom-left, top-left, top-right, bottom-right, in canvas units.
    std::array<Vector2, 4> GetWorldCorners() const;
    // The rectangle in screen pixels, for hit testing and drawing.
    Rect ScreenRect() const;

    // Makes the size on `axis` equal `size` while keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Pins the rectangle to one edge of its parent at `inset` from it with `size` across that
    // axis; the pivot and the other axis stay as they are.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The outermost canvas on or above this object; nullptr outside any canvas.
    Canvas* rootCanvas() const;

    // The element's up direction as turned by `rotation` (a unit vector; (0, 1) unturned), and
    // the turn that points it along `direction` (a zero or non-finite direction: unturned).
    Vector2 up() const;
    void SetUp(Vector2 direction);

  private:
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
};

// The rectangle, in canvas units, that `object`'s children are laid out in: a root canvas's whole
// area, the object's own RectTransform, or (for an object with neither) its parent's.
Rect LayoutRectOf(const Object& object);
// The outermost canvas on or above `object`; nullptr outside any canvas.
Canvas* RootCanvasOf(const Object& object);

}  // namespace engine
