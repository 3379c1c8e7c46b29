#pragma once
// The ad formats as the controller numbers them; the networks tag their revenue reports with it.

#include <cstdint>

namespace Halvane::Ads {

enum class AdType : std::int32_t {
    Interstitial = 0,
    Rewarded = 1,
    Banner = 2,
    ReactBanner = 3,
    OpenApp = 4,
};

}  // namespace Halvane::Ads
