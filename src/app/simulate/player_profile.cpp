/*
 * Reads a player profile from JSON into a PlayerProfile. LoadPlayerProfile parses the file and
 * passes the document on; ReadPlayerProfile pairs each member name with a reader that writes
 * straight into one field within its bounds.
 */
#include "app/simulate/player_profile.h"

#include <functional>
#include <map>
#include <string>

namespace simulate {

namespace {

// The reader keeps a reference to `into`, so that habit must outlive it.
MemberReader IntoHabit(FullScreenHabit& into) {
    return [&into](const json::Value& value, const std::string& where) {
        return ReadMembers(value, where,
                           {{"closeSeconds", IntoRange(into.closeSeconds, 0, 86400)},
                            {"leaveShare", IntoShare(into.leaveShare)}});
    };
}

}  // namespace

engine::Result<PlayerProfile> ReadPlayerProfile(const json::Value& document,
                                                std::string_view name) {
    // Starts with the defaults, and a member that is absent leaves its field alone: {"launches":
    // 2} gives launches {2, 2} and changes nothing else.
    PlayerProfile p;
    MemberReader rewarded = [&p](const json::Value& value, const std::string& where) {
        return ReadMembers(value, where,
                           {{"watchShare", IntoShare(p.rewardedWatchShare)},
                            {"leaveSeconds", IntoRange(p.rewardedLeaveSeconds, 0, 86400)}});
    };
    const engine::Status read =
        ReadMembers(document, name,
                    {{"sessionMinutes", IntoRange(p.sessionMinutes, 0.1, 14400)},
                     {"launches", IntoRange(p.launches, 1, 100)},
                     {"levelsPerLaunch", IntoRange(p.levelsPerLaunch, 1, 1000000)},
                     {"pausesPerHour", IntoNumber(p.pausesPerHour, 0, 3600)},
                     {"pauseSeconds", IntoRange(p.pauseSeconds, 0, 86400)},
                     {"interstitial", IntoHabit(p.interstitial)},
                     {"appOpen", IntoHabit(p.appOpen)},
                     {"rewarded", rewarded},
                     {"bannerTapShare", IntoShare(p.bannerTapShare)},
                     {"removeAdsShare", IntoShare(p.removeAdsShare)}});
    // Some fields may already be filled when a later one fails, so the half-read profile is
    // dropped.
    if (!read) return engine::Failure{read.error()};
    return p;
}

engine::Result<PlayerProfile> LoadPlayerProfile(const std::filesystem::path& file) {
    auto document = ParseFile(file, kMaxProfileBytes);
    if (!document) return engine::Failure{document.error()};
    return ReadPlayerProfile(*document, file.string());
}

}  // namespace simulate
