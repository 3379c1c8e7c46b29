#pragma once
// Builders for interface tests: canvases, and elements placed by their lower-left corner and size
// in their parent's rectangle, so that a test reads its layout as plain rectangles.

#include <ostream>
#include <string>
#include <utility>

#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

// Readable failure messages for the geometry types.
namespace engine {
inline void PrintTo(Vector2 v, std::ostream* out) {
    *out << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Rect& r, std::ostream* out) {
    *out << "{min ";
    PrintTo(r.min, out);
    *out << " size ";
    PrintTo(r.size, out);
    *out << "}";
}
}  // namespace engine

namespace testing_support {

inline engine::Canvas& AddCanvas(engine::Runtime& runtime, std::string name, int sortOrder = 0) {
    auto& canvas = runtime.CreateObject(std::move(name)).AddComponent<engine::Canvas>();
    canvas.sortOrder = sortOrder;
    return canvas;
}

// A child of `parent` whose rectangle is `placement`, relative to the parent's lower-left corner.
inline engine::RectTransform& AddElement(engine::Object& parent, std::string name,
                                         engine::Rect placement) {
    engine::Object& object = parent.scene().CreateObject(std::move(name), &parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = engine::Vector2{0, 0};
    rect.anchoredPosition = placement.min;
    rect.sizeDelta = placement.size;
    return rect;
}

}  // namespace testing_support
