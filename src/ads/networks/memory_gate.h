#pragma once
// Whether memory is so short that the ads SDK must not be started now.

namespace Halvane::Ads::AdNetworks {

bool IsMemoryCritical();

}  // namespace Halvane::Ads::AdNetworks
