#pragma once
// Plays one simulated session: its launches one after the other, each a child process of this
// program (`hunt --headless ...`) on a data folder of its own that starts as the last one ended
// (saved progress, impression and launch counts, the Android side's store carry over, as on a
// phone; the records each launch writes stay with it). Between launches the player may buy
// "remove ads", which the game stores as "RemoveAds" 1 in its preferences. After each launch its
// records are read and held to the rules (invariants.h).
//
// Layout of the session's folder (named by the caller, inside the work folder):
//   device.json, sandbox.json    the session's device profile and ads sandbox file
//   launch-N.start/              the data folder as launch N found it (kept for its replay)
//   launch-N/                    launch N's data folder, with launch.log and launch.out

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/simulate/device_mix.h"
#include "app/simulate/invariants.h"
#include "app/simulate/launch_records.h"
#include "app/simulate/player_profile.h"
#include "app/simulate/session_plan.h"
#include "platform/json.h"
#include "sdk/backend/remote_config_file.h"

namespace simulate {

struct SimulationInputs {
    PlayerProfile profile;
    DeviceMix devices;
    json::Value sandbox = json::Value::EmptyObject();  // the ads sandbox file given
    std::filesystem::path remoteConfig;                // empty: no remote values
    local_backend::RemoteConfigScript remote;          // what it holds
    std::optional<double> hours;
    std::uint64_t seed = 0;
    std::filesystem::path program;  // the program to launch: this one
};

struct LaunchResult {
    LaunchPlan plan;
    LaunchRecords records;
    int exitCode = 0;
    double gapSeconds = 0;
    bool hideBanners = false;
    std::vector<std::string> arguments;  // after the program's name
};

struct SessionResult {
    SessionPlan plan;
    std::vector<LaunchResult> launches;
    std::vector<Violation> violations;
    std::string failure;  // a launch that could not be started, or the folder not made
};

SessionResult RunSession(const SimulationInputs& inputs, int index,
                         const std::filesystem::path& folder);

// The commands that replay launch `launch` (from 1) of a session in `folder`, run from the work
// folder `workFolder` (paths inside it are shown from it): a copy of the folder the launch
// started from, then the launch's own command line on it.
std::string ReplayCommand(const SessionResult& session, int launch,
                          const std::filesystem::path& folder,
                          const std::filesystem::path& workFolder);

// The pacing the ads controller holds a launch to, from the remote values (as the server held
// them at the first fetch that succeeded, else the catalogue's): the interstitial gap for the
// saved impression count the launch started with, and whether banners are taken down around
// full-screen ads.
struct RulesInForce {
    double gapSeconds = 0;
    double rewardSeconds = 0;  // the rewarded gate: RewardAdsTime
    bool hideBanners = false;
};
RulesInForce PacingInForce(const local_backend::RemoteConfigScript& remote,
                           const LaunchRecords& records);

}  // namespace simulate
