// Push messages reaching the game as a user sends them: a --push file, the inbox folder and a
// script's push step, each rewarding "Earning" once, however many runs follow.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/assets.h"
#include "engine/preferences.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;

// The exit code comes back only after the program has ended, so a caller can read its files
// straight away. Arguments reach the shell unquoted, so whatever the shell would split or
// interpret must be quoted by the caller.
int RunHunt(const std::string& arguments, const fs::path& log) {
    // Each run truncates the log, so a later ReadFile sees the last run alone.
    const std::string command =
        std::string(HUNT_BINARY) + " " + arguments + " 2>" + log.string() + " >/dev/null";
    const int status = std::system(command.c_str());
    // The status packs more than the exit code: on Linux an exit with 2 arrives as 512. A status
    // that is no normal exit gives -1, which equals none of the codes expected here.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads the saved file through a fresh store, so call it after RunHunt has returned. The fallback
// -1 tells a missing key from a balance of 0.
int EarningIn(const fs::path& data) {
    return engine::PreferenceStore(data / "preferences.json").GetInt("Earning", -1);
}

TEST(Push, APushFileRewardsOnceAcrossRunsAndTheInboxBesideIt) {
    testing_support::TempFolder folder;
    const fs::path data = folder.path() / "data";
    const fs::path push = folder.path() / "push.json";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // program starts.
    std::ofstream(push) << R"({"money": "50_10"})";
    const fs::path log = folder.path() / "run.log";
    const std::string command =
        "--headless --seconds 30 --push " + push.string() + " --data-dir " + data.string();

    ASSERT_EQ(RunHunt(command, log), 0) << ReadFile(log);
    EXPECT_EQ(EarningIn(data), 50) << ReadFile(log);

    // An ofstream makes no folders, so these writes rely on the first run having left an inbox in
    // the data folder. The two files differ in the value's type: text "5" is accepted, the number
    // 5 is refused.
    std::ofstream(data / "inbox" / "gift.json") << R"({"gems": "5"})";
    std::ofstream(data / "inbox" / "broken.json") << R"({"gems": 5})";
    ASSERT_EQ(RunHunt(command, log), 0) << ReadFile(log);
    // 50 from the first run plus 5 from the gift; the same --push file adds nothing the second
    // time.
    EXPECT_EQ(EarningIn(data), 55) << ReadFile(log);
    EXPECT_NE(ReadFile(log).find("was handled before"), std::string::npos);
    EXPECT_NE(ReadFile(log).find("inbox file broken.json is refused"), std::string::npos);
    EXPECT_FALSE(fs::exists(data / "inbox" / "gift.json"));
    EXPECT_TRUE(fs::exists(data / "inbox" / "rejected" / "broken.json"));

    ASSERT_EQ(RunHunt(command, log), 0) << ReadFile(log);
    EXPECT_EQ(EarningIn(data), 55) << ReadFile(log);
}

TEST(Push, TheShippedExampleRewardsBothKeysAndOpensItsStoreLink) {
    testing_support::TempFolder folder;
    const fs::path log = folder.path() / "run.log";
    ASSERT_EQ(RunHunt("--headless --seconds 20 --push " +
                          (content::AssetsFolder() / "push.example.json").string() +
                          " --data-dir " + folder.path().string(),
                      log),
              0);
    EXPECT_EQ(EarningIn(folder.path()), 55) << ReadFile(log);
    EXPECT_NE(ReadFile(log).find("Opening address https://play.google.com/store/apps/details"),
              std::string::npos)
        << ReadFile(log);
}

TEST(Push, AScriptStepPushesAtItsMomentAndABadOneIsABadCommandLine) {
    testing_support::TempFolder folder;
    const fs::path log = folder.path() / "run.log";
    const std::string data = " --data-dir " + folder.path().string();
    // Single quotes keep the script one shell argument. The ';' inside the link belongs to the
    // message, while those outside the braces separate steps.
    ASSERT_EQ(RunHunt("--headless --script 'scene MainMenu; push {\"money\": \"7_1\", \"link\": "
                      "\"https://halvane.example/a;b\"}; wait 2'" +
                          data,
                      log),
              0)
        << ReadFile(log);
    EXPECT_EQ(EarningIn(folder.path()), 7) << ReadFile(log);
    EXPECT_NE(ReadFile(log).find("Opening address https://halvane.example/a;b"), std::string::npos)
        << ReadFile(log);

    EXPECT_EQ(RunHunt("--headless --script 'push {\"money\": 7}'" + data, log), 2);
    EXPECT_NE(ReadFile(log).find("bad push message in script"), std::string::npos) << ReadFile(log);
}

}  // namespace
