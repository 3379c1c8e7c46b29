// The idle close of the program as a user starts it: with no input the game quits six minutes in,
// on the virtual clock, as any quit does (exit code 0, the progress on disk), while the bot's
// input keeps a longer run going.

#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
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

TEST(IdleClose, WithNoInputTheGameQuitsAtSixMinutesWithItsProgressKept) {
    testing_support::TempFolder data;
    const std::string folder = " --data-dir " + data.path().string();
    const auto log = data.path() / "run.log";
    ASSERT_EQ(RunHunt("--headless --autoplay --levels 1" + folder, log), 0) << ReadFile(log);

    ASSERT_EQ(RunHunt("--headless --seconds 400" + folder, log), 0) << ReadFile(log);
    const std::string text = ReadFile(log);
    EXPECT_NE(text.find("aaaInteracted_Bef close"), std::string::npos) << text;
    const auto ended = text.find("Headless run ended after ");
    ASSERT_NE(ended, std::string::npos) << text;
    // Six minutes after the last interaction: the start, or the return from the app-open ad that
    // the network may show in the first seconds (a resume counts as the player's return).
    const double seconds = std::stod(text.substr(text.find(", ", ended) + 2));
    EXPECT_GE(seconds, 360.0) << text.substr(ended);
    EXPECT_LT(seconds, 375.0) << text.substr(ended);
    const auto saved = nlohmann::json::parse(ReadFile(data.path() / "preferences.json"));
    EXPECT_EQ(saved["CompletedLevel"]["value"], 1);
    const auto android = nlohmann::json::parse(ReadFile(data.path() / "app-preferences.json"));
    EXPECT_EQ(android["isSavedStatistis"]["value"], 1);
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
