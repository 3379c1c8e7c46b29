/*
 * Gathers the files of one finished launch into a single LaunchRecords. Read gives each file to
 * its own reader, and each reader fills its own fields, so their order doesn't matter. The readers
 * share ForEachLine, and those of JSON lines go through ForEachObject on top of it. A file that
 * can't be read leaves its fields at their defaults and reports no error, so empty records may
 * mean either a quiet launch or no file.
 */
#include "app/simulate/launch_records.h"

#include <functional>
#include <regex>

#include <nlohmann/json.hpp>

#include "app/run_record.h"
#include "engine/data_file.h"

namespace simulate {

namespace {

constexpr std::uintmax_t kMaxRecordBytes = 64 * 1024 * 1024;
constexpr std::uintmax_t kMaxPreferencesBytes = 1024 * 1024;

void ForEachLine(const std::filesystem::path& file,
                 const std::function<void(std::string_view)>& each) {
    auto text = engine::ReadCapped(file, kMaxRecordBytes);
    if (!text) return;
    std::string_view rest = *text;
    // A last line without a newline is still handed on, and so are empty lines. The views point
    // into `text`, so `each` must copy what it keeps.
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        each(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
}

void ForEachObject(const std::filesystem::path& file,
                   const std::function<void(const nlohmann::json&)>& each) {
    ForEachLine(file, [&](std::string_view line) {
        // With exceptions off, a broken line, such as one cut short when the app died, parses to a
        // discarded value, which is not an object and is skipped.
        const auto entry = nlohmann::json::parse(line, nullptr, false);
        if (entry.is_object()) each(entry);
    });
}

double Number(const nlohmann::json& entry, const char* name, double fallback) {
    const auto found = entry.find(name);
    return found != entry.end() && found->is_number() ? found->get<double>() : fallback;
}

void ReadRunRecord(const std::filesystem::path& file, LaunchRecords& records) {
    ForEachObject(file, [&](const nlohmann::json& entry) {
        // The fallback of -1 makes an entry without a numeric time fail the next test, so every
        // moment kept has a time of 0 or later.
        const double t = Number(entry, "t", -1);
        if (t < 0) return;
        // The order of these tests matters: an end entry may carry "timeScale" too, and tested
        // later it would be taken for a change of time scale. If there are several end entries,
        // the last one stays.
        if (entry.contains("end")) {
            records.end =
                RunEnd{t, Number(entry, "timeScale", 1), static_cast<int>(Number(entry, "exit", 0)),
                       static_cast<long long>(Number(entry, "frames", 0))};
        } else if (entry.contains("scene") && entry["scene"].is_string()) {
            records.scenes.push_back({t, entry["scene"].get<std::string>()});
        } else if (entry.contains("timeScale")) {
            records.timeScale.push_back({t, Number(entry, "timeScale", 1)});
        } else if (entry.contains("memory") && entry["memory"].is_string()) {
            records.memory.push_back({t, entry["memory"].get<std::string>()});
        } else if (entry.contains("away") && entry["away"].is_boolean()) {
            records.away.push_back({t, entry["away"].get<bool>()});
        } else if (entry.contains("fullScreen") && entry["fullScreen"].is_string()) {
            records.decisions.push_back({t, entry["fullScreen"].get<std::string>()});
        }
    });
}

void ReadAnalytics(const std::filesystem::path& file, LaunchRecords& records) {
    ForEachObject(file, [&](const nlohmann::json& entry) {
        // Counted before the filter below, so the total includes events that aren't about levels
        // and objects without a name.
        ++records.analyticsEvents;
        if (!entry.contains("event") || !entry["event"].is_string()) return;
        const std::string event = entry["event"].get<std::string>();
        if (event.rfind("Level ", 0) == 0) {
            records.levelEvents.push_back({Number(entry, "time", 0), event});
        }
    });
}

void ReadLog(const std::filesystem::path& file, LaunchRecords& records) {
    // "remote config fetch 2 at 30.5 s failed" gives {30.5, false}. The search finds it anywhere
    // in the line, so a prefix before it does no harm.
    static const std::regex fetch(R"(remote config fetch \d+ at ([0-9.]+) s (failed|succeeded))");
    ForEachLine(file, [&](std::string_view line) {
        std::match_results<std::string_view::const_iterator> match;
        if (std::regex_search(line.begin(), line.end(), match, fetch)) {
            records.fetches.push_back({std::stod(match[1].str()), match[2].str() == "succeeded"});
        }
        if (line.find("preferences.json.damaged") != std::string_view::npos) {
            records.progressKeptAside = true;
        }
    });
}

void ReadLevels(const std::filesystem::path& file, LaunchRecords& records) {
    // "Level 12 completed: reward 350" gives {12, true, 350}. Unlike the log pattern, this one
    // must match from the start of the line. At most 7 digits for the level keep stoi within an
    // int.
    static const std::regex level(R"(^Level (\d{1,7}) (completed|failed): reward (\d{1,10}))");
    ForEachLine(file, [&](std::string_view line) {
        std::match_results<std::string_view::const_iterator> match;
        if (std::regex_search(line.begin(), line.end(), match, level)) {
            records.levels.push_back({std::stoi(match[1].str()), match[2].str() == "completed",
                                      static_cast<int>(std::stoll(match[3].str()))});
        }
    });
}

}  // namespace

// Expects entries of the form "CompletedLevel": {"type": "int", "value": 12} and passes over those
// of other types.
std::map<std::string, int> ReadSavedNumbers(const std::filesystem::path& file) {
    std::map<std::string, int> numbers;
    auto text = engine::ReadCapped(file, kMaxPreferencesBytes);
    if (!text) return numbers;
    const auto document = nlohmann::json::parse(*text, nullptr, false);
    if (!document.is_object()) return numbers;
    for (const auto& [key, entry] : document.items()) {
        // Each contains comes before its lookup because operator[] on a const object requires the
        // key to exist.
        if (entry.is_object() && entry.contains("type") && entry["type"] == "int" &&
            entry.contains("value") && entry["value"].is_number_integer()) {
            numbers[key] = entry["value"].get<int>();
        }
    }
    return numbers;
}

LaunchRecords LaunchRecords::Read(const std::filesystem::path& startFolder,
                                  const std::filesystem::path& dataFolder) {
    LaunchRecords records;
    records.ads = AdsRecord::Read(dataFolder / "ads.jsonl");
    ReadRunRecord(dataFolder / app::kRunRecordName, records);
    ReadAnalytics(dataFolder / "analytics.jsonl", records);
    ReadLog(dataFolder / kLaunchLog, records);
    ReadLevels(dataFolder / kLaunchOut, records);
    // startFolder must still hold the preferences as they were before the launch, since the change
    // is judged by comparing them with those in dataFolder.
    records.before = ReadSavedNumbers(startFolder / "preferences.json");
    records.after = ReadSavedNumbers(dataFolder / "preferences.json");
    return records;
}

}  // namespace simulate
