#pragma once
// The player profile of `hunt simulate` (`--profile FILE`, default assets/player-profile.json):
// how the simulated players play. Each session picks its own figures from these ranges with its
// seed, so one file describes a population of players:
//
//   {
//     "sessionMinutes": [10, 60],      how long a session plays in all, on the clock (--hours
//                                      replaces it); 0.1 to 14400 minutes (10 days)
//     "launches": [1, 3],              how many times the app is started in a session, 1 to 100
//     "levelsPerLaunch": [2, 20],      levels the player finishes before he quits a launch
//                                      (a launch also ends when its share of the time is up)
//     "pausesPerHour": 3,              how often he leaves the app and comes back, 0 to 3600
//     "pauseSeconds": [5, 120],        for how long, 0 to 86400
//     "interstitial": {"closeSeconds": [3, 8], "leaveShare": 0.05},
//     "appOpen": {"closeSeconds": [2, 6], "leaveShare": 0.1},
//                                      when he closes a full-screen ad, and the share of players
//                                      who leave it instead (no reward, the ad ends)
//     "rewarded": {"watchShare": 0.7, "leaveSeconds": [3, 8]},
//                                      the share of players who watch a rewarded ad to its reward,
//                                      and when the others leave it
//     "bannerTapShare": 0.02,          the share of players who tap banners
//     "removeAdsShare": 0.03           the share who buy "remove ads" after their first launch
//   }
//
// Every member is optional (the defaults are those above); shares are from 0 to 1, ranges are
// [low, high] or one number. An unknown member or a value out of its range refuses the file in
// one line that names the member. At most kMaxProfileBytes.

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "app/simulate/input_fields.h"
#include "engine/result.h"

namespace simulate {

inline constexpr std::size_t kMaxProfileBytes = 64 * 1024;

struct FullScreenHabit {
    Range closeSeconds;
    double leaveShare = 0;
    friend bool operator==(const FullScreenHabit&, const FullScreenHabit&) = default;
};

struct PlayerProfile {
    Range sessionMinutes{10, 60};
    Range launches{1, 3};
    Range levelsPerLaunch{2, 20};
    double pausesPerHour = 3;
    Range pauseSeconds{5, 120};
    FullScreenHabit interstitial{{3, 8}, 0.05};
    FullScreenHabit appOpen{{2, 6}, 0.1};
    double rewardedWatchShare = 0.7;
    Range rewardedLeaveSeconds{3, 8};
    double bannerTapShare = 0.02;
    double removeAdsShare = 0.03;
    friend bool operator==(const PlayerProfile&, const PlayerProfile&) = default;
};

engine::Result<PlayerProfile> ReadPlayerProfile(const json::Value& document, std::string_view name);
engine::Result<PlayerProfile> LoadPlayerProfile(const std::filesystem::path& file);

}  // namespace simulate
