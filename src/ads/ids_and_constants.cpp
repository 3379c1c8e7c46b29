/*
 * Defines the shared placement value and keeps the ads-free switch in the preferences, stored
 * inverted: enabling ads writes 0.
 */
#include "ads/ids_and_constants.h"

namespace Halvane::Ads {

engine::PerRun<std::int32_t> IdsAndConstants::adSpecialLocation{-1};

bool AdsProfiler::AdsEnabled() {
    return engine::Runtime::Current().preferences().GetInt(RemoveAdsKey, 0) != 1;
}

void AdsProfiler::SetAdsEnabled(bool enabled) {
    engine::Runtime::Current().preferences().SetInt(RemoveAdsKey, enabled ? 0 : 1);
}

std::string IdsAndConstants::GetRandomMiniGame() {
    // The bound 3 matches the entries of MiniGames; change them together.
    return MiniGames[engine::Runtime::Current().random().Range(0, 3)];
}

}  // namespace Halvane::Ads
