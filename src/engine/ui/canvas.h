#pragma once
// A screen-space overlay canvas: its rectangle covers the whole screen, and its scaler turns
// screen pixels into layout units (units = pixels / scale) so that screens authored for a
// reference resolution fit any screen. Canvases with a higher sort order are drawn, and hit, above
// lower ones. A canvas under another canvas is only a grouping: the outermost one places, scales
// and orders everything beneath it.

#include <cstddef>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

enum class CanvasScaleMode {
    ConstantPixelSize,    // scale = scaleFactor
    ScaleWithScreenSize,  // scale follows the screen against referenceResolution
};

// How the screen's width and height ratios to the reference resolution combine.
enum class ScreenMatchMode {
    MatchWidthOrHeight,  // 2^lerp(log2(width ratio), log2(height ratio), matchWidthOrHeight)
    Expand,              // the smaller ratio: the reference area always fits on screen
    Shrink,              // the larger ratio: the reference area always covers the screen
};

class Canvas : public Component {
  public:
    int sortOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0 = match the width, 1 = the height; clamped to [0, 1]

    // The application's screen, in pixels.
    Vector2 screenSize() const;
    // Pixels per layout unit; 1 while the screen or the reference has no area.
    float scale() const;
    // The canvas's rectangle size in layout units.
    Vector2 size() const;
    // No canvas above this one.
    bool isRootCanvas() const;
};

// Puts root canvases in the order they are drawn: lowest sort order first, equal orders kept in
// the order given (canvases are listed in the order they were made). An insertion sort: stable,
// and unlike std::stable_sort it takes no buffer, since hosts sort every frame. The reverse is
// the order a pointer meets them in, topmost first.
template <class CanvasPointer>
void SortInDrawOrder(std::vector<CanvasPointer>& canvases) {
    for (std::size_t i = 1; i < canvases.size(); ++i) {
        CanvasPointer moving = canvases[i];
        std::size_t j = i;
        for (; j > 0 && canvases[j - 1]->sortOrder > moving->sortOrder; --j) {
            canvases[j] = canvases[j - 1];
        }
        canvases[j] = moving;
    }
}

}  // namespace engine
