#pragma once
// The command line of `hunt simulate` and `hunt simulate merge` (README, "Simulating sessions").

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/simulate/sweep.h"
#include "engine/result.h"

namespace simulate {

inline constexpr int kMaxSessions = 1'000'000;
inline constexpr double kMaxHours = 240;  // ten days of play in one session
inline constexpr int kMaxJobs = 1024;

struct SimulateOptions {
    bool merge = false;                          // `hunt simulate merge REPORTS...`
    std::vector<std::filesystem::path> reports;  // merge's inputs
    int sessions = 100;
    std::optional<double> hours;
    std::uint64_t seed = 1;
    // Empty: the assets folder's default of each (assets/player-profile.json,
    // assets/device-mix.json, assets/ads-sandbox.simulate.json,
    // assets/remote-config.simulate.json).
    std::filesystem::path profile, devices, adsSandbox, remoteConfig;
    std::filesystem::path report, timeline, plots;
    std::optional<int> timelineSession;  // default: the first session this run plays
    bool strict = false;
    int shard = 1, shards = 1;  // --shard i/n, i from 1
    std::vector<Sweep> sweeps;
    int jobs = 0;                // 0: every core
    std::filesystem::path work;  // empty: a temporary folder
    bool keep = false;           // keep the work folder
    bool progress = true;
    bool help = false;
};

engine::Result<SimulateOptions> ParseSimulateOptions(const std::vector<std::string>& arguments);
std::string SimulateUsage();

// The sessions of the run that shard `shard` of `shards` plays: every n-th from i - 1.
std::vector<int> ShardSessions(int sessions, int shard, int shards);

}  // namespace simulate
