#pragma once
// Where the ads SDK's creatives sit on the desktop's screen, shared by the drawing
// (render/ui_draw_list.h) and the input that closes them (render/sdl_ad_input.h), so that the close
// button is hit where it is drawn. Pixels are drawable pixels with y going up, as the interface's.
//
// The SDK places views in dp; the window stands for a phone held in landscape, 360 dp tall, so a
// 50 dp banner takes a seventh of the height whatever the window's size.

#include <optional>

#include "engine/math.h"
#include "render/frame_state.h"

namespace render {

inline constexpr float kScreenHeightDp = 360.0f;

// Drawable pixels per dp.
float PixelsPerDp(int heightPixels);
// The density of the phone the window stands for: 160 dots per inch for each pixel per dp.
inline float WindowDotsPerInch(int heightPixels) {
    return 160.0f * PixelsPerDp(heightPixels);
}

// A banner's or a rectangle's rectangle: its size at its anchor, or its top-left corner at its
// coordinates. A strip whose height the SDK has not chosen yet is 50 dp.
engine::Rect BannerRect(const AdOnScreen& ad, int widthPixels, int heightPixels);

// The close button of a full-screen ad: a square in the top-right corner.
engine::Rect CloseButtonRect(int widthPixels, int heightPixels);

// The full-screen ad on top, if one shows (the player's input goes to it, not to the game).
const AdOnScreen* FullScreenAd(const AdsState& ads);

}  // namespace render
