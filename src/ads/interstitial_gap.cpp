/*
 * Turns two comma-separated remote texts into numbers, one into a single gap and the other into a
 * list of placements. Both go through Split, which caps the pieces produced, and then through a
 * 32-bit range check, so bad text yields no value or a shorter list.
 */
#include "ads/interstitial_gap.h"

#include <limits>

#include "platform/engine.h"

namespace Halvane::Ads {
namespace {

constexpr engine::NumberRange<std::int32_t> kInt32{std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()};

// Splits at every comma, empty pieces kept; stops counting past `most` pieces.
std::vector<std::string_view> Split(std::string_view text, std::size_t most) {
    std::vector<std::string_view> pieces;
    // The loop can yield one piece more than `most`, which lets a caller tell too many from just
    // enough: with 2, "10,20,30,40" gives three pieces. Empty text gives one empty piece.
    while (pieces.size() <= most) {
        const std::size_t comma = text.find(',');
        pieces.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return pieces;
}

}  // namespace

InterstitialGap ChooseInterstitialGap(std::string_view text, std::int64_t threshold,
                                      std::int32_t impressions) {
    const std::vector<std::string_view> pieces = Split(text, 2);
    if (pieces.size() != 2) return {};
    // Only the chosen piece is parsed, so a bad one on the other side goes unnoticed. For "30,60"
    // and a threshold of 5, impression 5 gives 30 and impression 6 gives 60.
    const std::string_view piece = threshold >= impressions ? pieces[0] : pieces[1];
    const auto seconds = engine::CheckNumber(engine::OutsideValue::NumberInText(piece), kInt32,
                                             "InterstitialAdTimes");
    if (!seconds) return {std::nullopt, seconds.error()};
    return {*seconds, {}};
}

std::vector<std::int32_t> ParseSpecialLocations(std::string_view text) {
    std::vector<std::int32_t> locations;
    for (std::string_view piece : Split(text, kMaxSpecialLocations)) {
        if (locations.size() == kMaxSpecialLocations) break;
        const auto location = engine::CheckNumber(engine::OutsideValue::NumberInText(piece), kInt32,
                                                  "AdmobInterstitialSpecialLoc");
        // Entries before the bad piece are kept: "1,x,3" gives just 1.
        if (!location) break;
        locations.push_back(*location);
    }
    return locations;
}

}  // namespace Halvane::Ads
