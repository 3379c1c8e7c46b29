#pragma once
// The ads controller's remote times (RewardAdsTime, AdsFailCheckTime) as the seconds its gates
// take: a number within about four months either way. Beyond that a value is taken as a slip of
// the finger; within it, any value is the operator's choice, negative ones meaning "no gap". A
// NaN or infinite gate would never open again.

#include <string_view>

#include "platform/engine.h"

namespace Halvane::Ads {

inline constexpr float kLongestRemoteSeconds = 1e7f;

// The value as the gate's seconds, or a failure naming `name` that says why it is refused.
engine::Result<float> CheckRemoteSeconds(double value, std::string_view name);

}  // namespace Halvane::Ads
