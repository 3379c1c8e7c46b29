#pragma once
// Reading the remote interstitial pacing: the gap text "early,late" (seconds while the saved
// impressions are at most the threshold, then from the next impression on) and the list of
// placements that load the special interstitial unit. Both texts come from remote configuration
// and are hostile: they are read within caps and never throw.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Halvane::Ads {

struct InterstitialGap {
    // The gap to use, or none: keep the one in force.
    std::optional<std::int32_t> seconds;
    // Why the chosen piece was refused, for the error log; empty when nothing was wrong or the
    // text was not of two pieces (which is ignored without a word).
    std::string error;
};

// Two comma-separated pieces, empty ones counted: the first when `threshold` >= `impressions`,
// else the second, each a decimal 32-bit integer with white space around it allowed.
InterstitialGap ChooseInterstitialGap(std::string_view text, std::int64_t threshold,
                                      std::int32_t impressions);

// Trimmed, split at commas, each piece a 32-bit integer; the list stops at the first piece that
// is not one. At most kMaxSpecialLocations entries are kept.
inline constexpr std::size_t kMaxSpecialLocations = 64;
std::vector<std::int32_t> ParseSpecialLocations(std::string_view text);

}  // namespace Halvane::Ads
