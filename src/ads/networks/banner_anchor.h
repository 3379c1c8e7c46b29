#pragma once
// Where a banner view sits on the screen: the ads SDK's own anchor positions, numbered as the SDK
// numbers them (Top 0 ... Center 6), so the adapter hands them over as they are.

#include "platform/ads_sdk.h"

namespace Halvane::Ads::AdNetworks {

using BannerAnchor = ads_sdk::AdPosition;

}  // namespace Halvane::Ads::AdNetworks
