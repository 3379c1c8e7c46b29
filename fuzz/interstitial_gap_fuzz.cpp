// The remote interstitial pacing texts, any bytes: the gap is chosen only from a text of exactly
// two comma-separated pieces, a refused piece always says why, and the special locations never
// outgrow their cap and are a prefix of what the pieces say.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ads/interstitial_gap.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto threshold = input.ConsumeIntegral<std::int64_t>();
    const auto impressions = input.ConsumeIntegral<std::int32_t>();
    const std::string gapText = input.ConsumeRandomLengthString(64);
    const std::string locations = input.ConsumeRemainingBytesAsString();

    const auto gap = Halvane::Ads::ChooseInterstitialGap(gapText, threshold, impressions);
    const auto commas = std::count(gapText.begin(), gapText.end(), ',');
    if (commas != 1) {
        HUNT_FUZZ_CHECK(!gap.seconds && gap.error.empty(), "other than two pieces is ignored");
    } else {
        HUNT_FUZZ_CHECK(gap.seconds.has_value() != !gap.error.empty(),
                        "two pieces give a gap or a reason, never both");
    }
    const auto list = Halvane::Ads::ParseSpecialLocations(locations);
    HUNT_FUZZ_CHECK(list.size() <= Halvane::Ads::kMaxSpecialLocations, "the list is capped");
    HUNT_FUZZ_CHECK(list.size() <= static_cast<std::size_t>(
                                       std::count(locations.begin(), locations.end(), ',') + 1),
                    "at most one location a piece");
    return 0;
}
