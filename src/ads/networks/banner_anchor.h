#pragma once
// Where a banner view sits on the screen, numbered as the ads SDK numbers its anchors.

#include <cstdint>

#include "platform/ads_sdk.h"

namespace Halvane::Ads::AdNetworks {

enum class BannerAnchor : std::int32_t {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6,
};

// The SDK's position of the same number.
inline ads_sdk::AdPosition ToAdPosition(BannerAnchor anchor) {
    return static_cast<ads_sdk::AdPosition>(static_cast<std::int32_t>(anchor));
}

}  // namespace Halvane::Ads::AdNetworks
