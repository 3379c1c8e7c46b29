// The player profile reader on any bytes: it refuses with one line, or gives a profile whose
// every range is in order and within its bounds and whose shares are from 0 to 1, so that a
// session drawn from it is always one the simulator can play. Reading is the same every time.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/simulate/player_profile.h"
#include "fuzz_check.h"

namespace {

bool Within(const simulate::Range& range, double low, double high) {
    return range.low >= low && range.low <= range.high && range.high <= high;
}

bool Share(double share) {
    return share >= 0 && share <= 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto document = json::Parse(text);
    if (!document) return 0;
    const auto profile = simulate::ReadPlayerProfile(*document, "fuzz");
    const auto again = simulate::ReadPlayerProfile(*document, "fuzz");
    HUNT_FUZZ_CHECK(static_cast<bool>(profile) == static_cast<bool>(again), "the same answer");
    if (!profile) {
        HUNT_FUZZ_CHECK(profile.error().find('\n') == std::string::npos, "a one-line failure");
        return 0;
    }
    const simulate::PlayerProfile& p = *profile;
    HUNT_FUZZ_CHECK(Within(p.sessionMinutes, 0.1, 14400) && Within(p.launches, 1, 100) &&
                        Within(p.levelsPerLaunch, 1, 1000000) && Within(p.pauseSeconds, 0, 86400) &&
                        Within(p.interstitial.closeSeconds, 0, 86400) &&
                        Within(p.appOpen.closeSeconds, 0, 86400) &&
                        Within(p.rewardedLeaveSeconds, 0, 86400),
                    "ranges in order, within their bounds");
    HUNT_FUZZ_CHECK(Share(p.interstitial.leaveShare) && Share(p.appOpen.leaveShare) &&
                        Share(p.rewardedWatchShare) && Share(p.bannerTapShare) &&
                        Share(p.removeAdsShare),
                    "shares from 0 to 1");
    HUNT_FUZZ_CHECK(p.pausesPerHour >= 0 && p.pausesPerHour <= 3600, "pauses within bounds");
    HUNT_FUZZ_CHECK(p == *again, "the same profile");
    return 0;
}
