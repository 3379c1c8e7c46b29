// The idle close of the program as a user starts it: with no input the game quits six minutes
// after the last interaction, on the virtual clock, as any quit does (exit code 0, the progress
// on disk), while the bot's input keeps a longer run going.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/temp_folder.h"

namespace {

using testing_support::ReadFile;

int RunHunt(const std::string& arguments, const std::filesystem::path& log) {
    const std::string command =
        std::string(HUNT_BINARY) + " " + arguments + " 2>" + log.string() + " >/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The moment of the last return to the foreground in the ads SDK's record: a full-screen ad
// pauses the app while it is on screen, and its close (the sandbox's user taps it away) brings
// the app back. None: 0, the start.
double LastReturnToTheForeground(const std::filesystem::path& record) {
    double last = 0;
    std::istringstream lines(ReadFile(record));
    for (std::string line; std::getline(lines, line);) {
        const auto entry = nlohmann::json::parse(line);
        if (entry.value("event", "") == "appPaused" && !entry.value("paused", true)) {
            last = entry["t"].get<double>();
        }
    }
    return last;
}

TEST(IdleClose, WithNoInputTheGameQuitsSixMinutesAfterTheLastReturnWithItsProgressKept) {
    const struct Case {
        const char* what;
        bool removeAds;
        bool adsShown;
    } cases[] = {
        // The full-screen ads of the first seconds (the app-open ad at start-up, an interstitial)
        // each pause the app; the return when the last one closes starts the six minutes.
        {"with ads", false, true},
        // No full-screen ad: six minutes from the start.
        {"ads removed", true, false},
    };
    constexpr double kFrame = 1.0 / 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempFolder data;
        const std::string folder = " --data-dir " + data.path().string();
        const auto log = data.path() / "run.log";
        ASSERT_EQ(RunHunt("--headless --autoplay --levels 1" + folder, log), 0) << ReadFile(log);
        if (c.removeAds) {
            auto store = nlohmann::json::parse(ReadFile(data.path() / "preferences.json"));
            store["RemoveAds"] = {{"type", "int"}, {"value", 1}};
            std::ofstream(data.path() / "preferences.json") << store.dump();
        }
        std::filesystem::remove(data.path() / "ads.jsonl");

        ASSERT_EQ(RunHunt("--headless --seconds 400" + folder, log), 0) << ReadFile(log);
        const std::string text = ReadFile(log);
        EXPECT_NE(text.find("aaaInteracted_Bef close"), std::string::npos) << text;
        const auto ended = text.find("Headless run ended after ");
        ASSERT_NE(ended, std::string::npos) << text;
        const double seconds = std::stod(text.substr(text.find(", ", ended) + 2));
        const double back = LastReturnToTheForeground(data.path() / "ads.jsonl");
        EXPECT_EQ(back > 0, c.adsShown) << back;
        // The closing moment is kept as a 32-bit float, and the quit comes in the first frame
        // that is past it.
        const double closing = static_cast<float>(back + 360.0);
        EXPECT_GE(seconds, closing - 1e-6) << text.substr(ended);
        EXPECT_LE(seconds, closing + kFrame + 1e-6) << text.substr(ended);
        const auto saved = nlohmann::json::parse(ReadFile(data.path() / "preferences.json"));
        EXPECT_EQ(saved["CompletedLevel"]["value"], 1);
        const auto android = nlohmann::json::parse(ReadFile(data.path() / "app-preferences.json"));
        EXPECT_EQ(android["isSavedStatistis"]["value"], 1);
    }
}

TEST(IdleClose, TheBotsInputKeepsTheGameGoing) {
    testing_support::TempFolder data;
    const auto log = data.path() / "run.log";
    ASSERT_EQ(RunHunt("--headless --autoplay --levels 1000 --seconds 420 --data-dir " +
                          data.path().string(),
                      log),
              0);
    EXPECT_EQ(ReadFile(log).find("aaaInteracted_Bef close"), std::string::npos);
}

}  // namespace
