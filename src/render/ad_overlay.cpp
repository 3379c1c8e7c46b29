/*
 * Works out screen rectangles for ads and finds the full-screen one on top. PixelsPerDp derives
 * one scale from the window's height, and both rectangle functions apply it to sizes and offsets,
 * so ads grow with the height and not the width.
 */
#include "render/ad_overlay.h"

#include <algorithm>

namespace render {

float PixelsPerDp(int heightPixels) {
    // A height of zero counts as one pixel, which keeps the scale positive. A height of 720 gives
    // 2 pixels per dp.
    return std::max(static_cast<float>(heightPixels), 1.0f) / kScreenHeightDp;
}

engine::Rect BannerRect(const AdOnScreen& ad, int widthPixels, int heightPixels) {
    const float scale = PixelsPerDp(heightPixels);
    const float width = static_cast<float>(ad.widthDp) * scale;
    const float height = static_cast<float>(ad.heightDp > 0 ? ad.heightDp : 50) * scale;
    const float screenWidth = static_cast<float>(widthPixels);
    const float screenHeight = static_cast<float>(heightPixels);
    if (!ad.anchored) {
        const float left = static_cast<float>(ad.x) * scale;
        const float top = static_cast<float>(ad.y) * scale;
        // The ad's y runs down from the top while the result's runs up, hence the flip. At 720
        // pixels, y 10 and height 50 become 20 and 100, so the lower edge is at 600.
        return {{left, screenHeight - top - height}, {width, height}};
    }
    const float centreX = (screenWidth - width) * 0.5f;
    const float right = screenWidth - width;
    const float top = screenHeight - height;
    switch (ad.position) {
        case ads_sdk::AdPosition::Top:
            return {{centreX, top}, {width, height}};
        case ads_sdk::AdPosition::Bottom:
            return {{centreX, 0}, {width, height}};
        case ads_sdk::AdPosition::TopLeft:
            return {{0, top}, {width, height}};
        case ads_sdk::AdPosition::TopRight:
            return {{right, top}, {width, height}};
        case ads_sdk::AdPosition::BottomLeft:
            return {{0, 0}, {width, height}};
        case ads_sdk::AdPosition::BottomRight:
            return {{right, 0}, {width, height}};
        // Leaves the switch for the centred rectangle below, which also serves a position outside
        // the cases.
        case ads_sdk::AdPosition::Center:
            break;
    }
    return {{centreX, (screenHeight - height) * 0.5f}, {width, height}};
}

engine::Rect CloseButtonRect(int widthPixels, int heightPixels) {
    const float side = 36.0f * PixelsPerDp(heightPixels);
    const float margin = 12.0f * PixelsPerDp(heightPixels);
    return {{static_cast<float>(widthPixels) - side - margin,
             static_cast<float>(heightPixels) - side - margin},
            {side, side}};
}

const AdOnScreen* FullScreenAd(const AdsState& ads) {
    const AdOnScreen* top = nullptr;
    for (const AdOnScreen& ad : ads.shown) {
        // Keeps overwriting, so the last full-screen ad in the list wins. The pointer refers into
        // ads.shown and holds only while that list is unchanged.
        if (ad.kind == AdOnScreen::Kind::FullScreen) top = &ad;
    }
    return top;
}

}  // namespace render
