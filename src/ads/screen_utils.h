#pragma once
// The screen as the banner layout measures it: the interface's scale against the 1920 × 1080
// screen it is authored for, and the screen's density against the 160 dpi of one dp per pixel.

#include "platform/engine.h"

namespace Halvane::Ads {

class ScreenUtils {
  public:
    static constexpr float EthalonWidth = 1920;
    static constexpr float EthalonHeight = 1080;

    // (screen width + screen height) / 3000: layout units per pixel of a screen scaled against
    // the reference, by the sum of its sides.
    static float ScaleRatio();
    // Screen dots per inch / 160, pixels per dp; 1 when the screen reports no density.
    static float DpxRatio();

    // The same for given figures, which the two above read from the application's screen.
    static float ScaleRatio(float screenWidth, float screenHeight);
    static float DpxRatio(float dotsPerInch);

    // `referenceUnits` (layout units of an interface scaled against 1920 × 1080, as ScaleRatio
    // measures them) in the layout units of the canvas `rect` lies on, which may be scaled
    // against another reference; unchanged outside any canvas.
    static float ToCanvasUnits(float referenceUnits, const engine::RectTransform& rect);
};

}  // namespace Halvane::Ads
