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

float ScreenUtils::DpxRatio(float dotsPerInch) {
    // A density that is not a positive number (unknown, or a host's nonsense) counts as one dp
    // per pixel, as an unknown one does.
    if (!(dotsPerInch > 0)) return 1;
    return dotsPerInch / 160;
}

}  // namespace Halvane::Ads
