// The whole game without a window: the program as a user starts it, and a session driven through
// its buttons.

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/options.h"
#include "app/scripted_driver.h"
#include "app/session.h"
#include "game/mainmenu.h"
#include "platform/engine.h"
#include "support/temp_folder.h"

namespace {

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<nlohmann::json> EventLines(const std::filesystem::path& folder) {
    std::vector<nlohmann::json> events;
    std::ifstream in(folder / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
    return events;
}

int RunHunt(const std::string& arguments, const std::filesystem::path& log) {
    const std::string command =
        std::string(HUNT_BINARY) + " " + arguments + " 2>" + log.string() + " >/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Headless, TenSecondsReachTheMainMenuAndItsEventReachesTheBackend) {
    testing_support::TempFolder data;
    const auto log = data.path() / "run.log";
    ASSERT_EQ(RunHunt("--headless --seconds 10 --data-dir " + data.path().string(), log), 0);

    EXPECT_NE(ReadFile(log).find("Scene loaded: MainMenu"), std::string::npos) << ReadFile(log);
    const auto events = EventLines(data.path());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "MainMenu");
    EXPECT_EQ(events[0]["parameters"], nlohmann::json::object());
    EXPECT_FALSE(events[0]["userId"].get<std::string>().empty()) << "set when analytics started";
}

TEST(Headless, TheBotPlaysThreeLevelsAndTheirRewardsAreSaved) {
    testing_support::TempFolder data;
    const auto log = data.path() / "run.log";
    const auto out = data.path() / "out.txt";
    const std::string command = std::string(HUNT_BINARY) +
                                " --headless --autoplay --levels 3 --data-dir " +
                                data.path().string() + " 2>" + log.string() + " >" + out.string();
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(log);

    std::vector<std::string> lines;
    std::stringstream printed(ReadFile(out));
    for (std::string line; std::getline(printed, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u) << ReadFile(out);
    EXPECT_EQ(lines[0].rfind("Level 1 completed: reward ", 0), 0u) << lines[0];
    const auto saved = nlohmann::json::parse(ReadFile(data.path() / "preferences.json"));
    EXPECT_EQ(saved["CompletedLevel"]["value"], 3);
    const std::string balance = std::to_string(saved["TotalScore"]["value"].get<int>());
    EXPECT_NE(lines[2].find("balance " + balance), std::string::npos) << lines[2];
}

TEST(Headless, BadCommandLinesAndFailedScriptsSaySo) {
    testing_support::TempFolder data;
    const auto log = data.path() / "run.log";
    EXPECT_EQ(RunHunt("--headless --frames many", log), 2);
    EXPECT_NE(ReadFile(log).find("bad value for --frames"), std::string::npos);
    EXPECT_EQ(RunHunt("--headless --data-dir " + data.path().string() +
                          " --script \"scene MainMenu; press NoSuchButton\"",
                      log),
              1);
    EXPECT_NE(ReadFile(log).find("no button for 'NoSuchButton'"), std::string::npos);
}

TEST(Headless, ATerminatedRunStillSavesItsProgress) {
    testing_support::TempFolder data;
    const auto log = data.path() / "run.log";
    const std::string dataDir = data.path().string(), logFile = log.string();
    std::vector<std::string> arguments = {
        HUNT_BINARY,  "--headless", "--data-dir", dataDir,
        "--log-file", logFile,      "--script",   "scene MainMenu; press Setting; wait 1000000000"};
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, HUNT_BINARY, nullptr, nullptr, argv.data(), environ), 0);
    for (int i = 0; i < 500 && ReadFile(log).find("Script pressed Setting") == std::string::npos;
         ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the run should end as a quit does";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const auto saved = nlohmann::json::parse(ReadFile(data.path() / "preferences.json"));
    EXPECT_EQ(saved["SettingOn"]["value"], 1);
}

// Boot, the main menu with 0 coins, settings opened and closed, Play, and back.
TEST(Headless, AFirstSessionThroughTheMenu) {
    testing_support::TempFolder data;
    app::Options options;
    options.dataDir = data.path();
    engine::VirtualClock clock;
    std::optional<std::string> coinsShown;
    {
        app::Session session(options, clock);
        auto& runtime = session.runtime();
        app::ScriptedDriver driver;
        ASSERT_EQ(driver
                      .Parse("scene MainMenu; wait 0.1; press Setting; press SettingBack;"
                             "press Play; scene GunSelection; press Back; scene MainMenu; wait 0.1")
                      .error(),
                  "");
        while (!driver.finished() && runtime.time().unscaledTime() < 60) {
            clock.Advance(1.0 / 30);
            runtime.Step();
            ASSERT_TRUE(driver.Update(runtime)) << driver.failure();
            auto* menu = runtime.FindObjectOfType<game::Mainmenu>();
            if (menu && !coinsShown) coinsShown = menu->TotalScore->text();
        }
        ASSERT_TRUE(driver.finished());
        EXPECT_EQ(coinsShown, "0");
    }
    const auto saved = nlohmann::json::parse(ReadFile(data.path() / "preferences.json"));
    EXPECT_EQ(saved["SettingOn"]["value"], 1) << saved.dump();
    EXPECT_TRUE(saved.contains("MusicValue"));
    EXPECT_TRUE(saved.contains("UnlockGun0"));
    std::vector<std::string> names;
    for (const auto& event : EventLines(data.path())) names.push_back(event["event"]);
    EXPECT_EQ(names, (std::vector<std::string>{"MainMenu", "Gun Selection", "MainMenu"}));
}

}  // namespace
