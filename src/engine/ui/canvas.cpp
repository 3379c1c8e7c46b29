/*
 * Turns the application's pixel size and the canvas settings into a layout scale, and divides the
 * screen by that scale to get the canvas size. Nothing is stored, so a resized screen or a changed
 * setting counts from the next call. Unusable input gives scale 1, which keeps size() from
 * dividing by zero.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"
#include "engine/runtime.h"

namespace engine {

Vector2 Canvas::screenSize() const {
    const Application& app = object().runtime().application();
    return {static_cast<float>(app.screenWidth()), static_cast<float>(app.screenHeight())};
}

float Canvas::scale() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    const Vector2 screen = screenSize();
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 ||
        referenceResolution.y <= 0) {
        return 1;
    }
    // On a 1600 by 900 screen with an 800 by 600 reference the ratios are 2 and 1.5: Expand gives
    // 1.5, Shrink 2, and a match of 0.5 about 1.73.
    const float widthRatio = screen.x / referenceResolution.x;
    const float heightRatio = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(widthRatio, heightRatio);
        case ScreenMatchMode::Shrink:
            return std::max(widthRatio, heightRatio);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Averaging in log space keeps the scale symmetric: a screen twice as wide and half as tall
    // as the reference gets scale 1 at match 0.5.
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(widthRatio);
    const float logHeight = std::log2(heightRatio);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vector2 Canvas::size() const {
    const float s = scale();
    const Vector2 screen = screenSize();
    return {screen.x / s, screen.y / s};
}

bool Canvas::isRootCanvas() const {
    for (const Object* above = object().parent(); above; above = above->parent()) {
        if (above->GetComponent<Canvas>()) return false;
    }
    return true;
}

}  // namespace engine
