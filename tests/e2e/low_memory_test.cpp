// The low-memory dialog end to end: the program on a device profile whose memory runs short at
// 60 s shows the dialog on the screen the player is on, and its button quits the game with the
// progress of the run saved.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/temp_folder.h"

namespace {

using testing_support::ReadFile;

TEST(LowMemory, MemoryRunningShortShowsTheDialogWhoseButtonQuitsWithTheProgressSaved) {
    testing_support::TempFolder data;
    const auto profile = data.path() / "device.json";
    std::ofstream(profile) << R"({"availMem": 3221225472, "totalMem": 4294967296,
        "changes": [{"at": 60, "availMem": 52428800}]})";
    const auto log = data.path() / "run.log";
    const auto out = data.path() / "out.txt";
    // The settings panel is opened and left open: the setting it records reaches the disk only
    // through the save at quit.
    const std::string command =
        std::string(HUNT_BINARY) + " --headless --seconds 120 --device " + profile.string() +
        " --data-dir " + data.path().string() +
        " --script \"scene MainMenu; press Setting; labels; wait 60; press OnOkBtnClicked\" 2>" +
        log.string() + " >" + out.string();
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << ReadFile(log);
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(log);

    const std::string logged = ReadFile(log);
    EXPECT_NE(logged.find("MemoryAdvisor: memory state OK -> Critical (50 MB available"),
              std::string::npos)
        << logged;
    EXPECT_NE(logged.find("[error] aaa memState=OK"), std::string::npos) << logged;
    // The dialog was not up before the drop: the labels read on the settings panel lack it.
    EXPECT_NE(ReadFile(out).find("SETTINGS"), std::string::npos) << ReadFile(out);
    EXPECT_EQ(ReadFile(out).find("LOW MEMORY"), std::string::npos) << ReadFile(out);
    // Shown, then pressed, and the run quit by it, before its 120 s were up.
    const auto shown = logged.find("the low-memory panel is shown");
    const auto pressed = logged.find("Script pressed OnOkBtnClicked");
    ASSERT_NE(shown, std::string::npos) << logged;
    ASSERT_NE(pressed, std::string::npos) << logged;
    EXPECT_LT(shown, pressed);
    const auto ended = logged.find("Headless run ended after ");
    ASSERT_NE(ended, std::string::npos) << logged;
    const double seconds = std::stod(logged.substr(logged.find(", ", ended) + 2));
    EXPECT_GT(seconds, 60);
    EXPECT_LT(seconds, 120);

    const auto saved = nlohmann::json::parse(ReadFile(data.path() / "preferences.json"));
    EXPECT_EQ(saved["SettingOn"]["value"], 1) << saved.dump();
}

}  // namespace
