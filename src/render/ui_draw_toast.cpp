// A toast of the Android side: a dark rounded strip with light text near the bottom of the
// screen, as wide as its text (up to most of the screen, wrapped beyond), over everything else.

#include <algorithm>

#include "render/ad_overlay.h"
#include "render/ui_draw_list.h"

namespace render {

namespace {

constexpr engine::Color kToastBack{0.13f, 0.13f, 0.13f, 0.9f};
constexpr engine::Color kToastText{1, 1, 1, 1};

}  // namespace

void UiDrawList::AddToast(int widthPixels, int heightPixels) {
    if (state_.toast.empty()) return;
    const float dp = PixelsPerDp(heightPixels);
    const float width = static_cast<float>(widthPixels);
    const float text = 14 * dp;
    const float padding = 12 * dp;
    const float line = atlas_.MeasureLine(state_.toast, FontStyle::Regular, text);
    const float most = width * 0.8f;
    const float lines = line > most - 2 * padding ? 2.0f : 1.0f;
    const float boxWidth = std::min(most, line + 2 * padding);
    const float boxHeight = lines * text * 1.3f + 2 * padding;
    const engine::Rect box{{(width - boxWidth) / 2, 48 * dp}, {boxWidth, boxHeight}};
    AddShape(box, box, kToastBack, UiShape::RoundedRect, boxHeight / 2);
    AddText(state_.toast, FontStyle::Regular, text,
            {{box.min.x + padding, box.min.y}, {box.size.x - 2 * padding, box.size.y}},
            engine::TextAlignment::MiddleCenter, kToastText);
}

}  // namespace render
