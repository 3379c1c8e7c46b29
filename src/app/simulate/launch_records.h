#pragma once
// What one launch of the app left in its data folder, read back after it ended: the ads
// sandbox's record (ads.jsonl), the run's record (run.jsonl, app/run_record.h), the analytics
// events (analytics.jsonl), the remote-config fetches in its log, the levels the bot printed and
// the saved progress (preferences.json) before and after. Every file is read as outside input,
// capped, and a line that can't be read is skipped.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/simulate/ads_record.h"

namespace simulate {

// The file names a launch leaves beside its data folder's own files.
inline constexpr const char* kLaunchLog = "launch.log";
inline constexpr const char* kLaunchOut = "launch.out";

template <class T>
struct Moment {
    double t = 0;
    T value{};
};

struct RunEnd {
    double t = 0;
    double timeScale = 1;
    int exit = 0;
    long long frames = 0;
};

struct RemoteFetch {
    double t = 0;
    bool succeeded = false;
};

struct LevelLine {
    int level = 0;  // from 1, as the bot prints it
    bool completed = false;
    int reward = 0;
};

struct LaunchRecords {
    AdsRecord ads;
    std::vector<Moment<std::string>> scenes;
    std::vector<Moment<double>> timeScale;
    std::vector<Moment<std::string>> memory;
    std::vector<Moment<bool>> away;
    // The full-screen ads the controller decided, by the way each came (ads/full_screen_path.h).
    std::vector<Moment<std::string>> decisions;
    std::optional<RunEnd> end;
    int analyticsEvents = 0;
    std::vector<Moment<std::string>> levelEvents;  // "Level 01 Select", "... Completed"
    std::vector<RemoteFetch> fetches;
    std::vector<LevelLine> levels;
    bool progressKeptAside = false;            // the game found its saved progress damaged
    std::map<std::string, int> before, after;  // the saved whole-number preferences

    static LaunchRecords Read(const std::filesystem::path& startFolder,
                              const std::filesystem::path& dataFolder);
};

// The whole-number preferences of a preferences.json; none for a file that can't be read.
std::map<std::string, int> ReadSavedNumbers(const std::filesystem::path& file);

}  // namespace simulate
