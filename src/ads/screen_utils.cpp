#include "ads/screen_utils.h"

#include "platform/engine.h"

namespace Halvane::Ads {

namespace {

const engine::Application& Screen() {
    return engine::Runtime::Current().application();
}

}  // namespace

float ScreenUtils::ScaleRatio() {
    return ScaleRatio(static_cast<float>(Screen().screenWidth()),
                      static_cast<float>(Screen().screenHeight()));
}

float ScreenUtils::DpxRatio() {
    return DpxRatio(Screen().dotsPerInch());
}

float ScreenUtils::ScaleRatio(float screenWidth, float screenHeight) {
    return (screenWidth + screenHeight) / (EthalonWidth + EthalonHeight);
}

float ScreenUtils::ToCanvasUnits(float referenceUnits, const engine::RectTransform& rect) {
    const engine::Canvas* canvas = rect.rootCanvas();
    if (canvas == nullptr) return referenceUnits;
    const float scale = canvas->scale();
    if (!(scale > 0)) return referenceUnits;
    // Reference units to pixels, then pixels to the canvas's own units.
    return referenceUnits * ScaleRatio() / scale;
}

float ScreenUtils::DpxRatio(float dotsPerInch) {
    // A density that is not a positive number (unknown, or a host's nonsense) counts as one dp
    // per pixel, as an unknown one does.
    if (!(dotsPerInch > 0)) return 1;
    return dotsPerInch / 160;
}

}  // namespace Halvane::Ads
