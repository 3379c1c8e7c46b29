#include "content/edge_pins.h"

#include "content/ui_kit.h"

namespace content {

namespace {

// The element's place, authored from the centre of a parent as tall as the reference canvas,
// measured from the edge at `edge` (1 the top, 0 the bottom) instead.
void Pin(engine::Object& element, float edge) {
    auto* rect = element.GetComponent<engine::RectTransform>();
    if (!rect) return;
    const float fromCentre = (edge - rect->anchorMin.y) * kReferenceResolution.y;
    rect->anchorMin.y = rect->anchorMax.y = edge;
    rect->anchoredPosition.y -= fromCentre;
}

}  // namespace

void PinToTop(engine::Object& element) {
    Pin(element, 1);
}

void PinToBottom(engine::Object& element) {
    Pin(element, 0);
}

}  // namespace content
