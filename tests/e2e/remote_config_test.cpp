// Remote configuration in the whole game: the program with a remote-config file, its retries in
// the log, `--remote-values`, and the values a session's manager holds.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "remote/remote_config_manager.h"
#include "support/session_run.h"
#include "support/temp_folder.h"

namespace {

using Halvane::RemoteData::RemoteConfigManager;
using Name = Halvane::RemoteData::RemoteConfigParameterName;
using testing_support::ReadFile;

// The "$service" block steers the fetches, two failures and then success, while the other keys are
// the values delivered. Both texts hold a comma, but the key's registered type decides its
// reading: "5,30" stays a String, "90,5" becomes the Double 90.5.
constexpr const char* kFailingTwice = R"({
    "IntAdTimes": "5,30",
    "DecInterstImpAfter": 3,
    "delayToShowFreq": "90,5",
    "$service": {"fetchSeconds": 0.5, "failFirst": 2, "failWith": "error"}
})";

// Returns the path so that a call can stand where the path is needed. The stream is a temporary,
// closed before the return, so a program started next reads the whole text. The folder must exist
// already.
std::filesystem::path Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

// Keeps the two output streams apart: messages go to `log`, and what the program prints, such as
// the --remote-values listing, goes to `out`. Both are overwritten by each run.
int RunHunt(const std::string& arguments, const std::filesystem::path& log,
            const std::filesystem::path& out) {
    const std::string command =
        std::string(HUNT_BINARY) + " " + arguments + " 2>" + log.string() + " >" + out.string();
    const int status = std::system(command.c_str());
    // Gives the program's own exit code, or -1 when the status tells of no normal exit.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Count(const std::string& text, const std::string& fragment) {
    int count = 0;
    // The search resumes one character after the last match, so overlapping matches count too:
    // "aa" is found twice in "aaa".
    for (auto at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) {
        ++count;
    }
    return count;
}

// The listing's line of `key`, its columns split at runs of spaces.
std::vector<std::string> ListedRow(const std::string& listing, const std::string& key) {
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        // With position 0, rfind tests only the start of the line. The added space keeps a key
        // from matching a longer name that begins with it.
        if (line.rfind(key + " ", 0) != 0) continue;
        std::vector<std::string> columns;
        // At least two spaces make a gap, so a cell with a single space inside, such as "(not
        // registered)", stays one column.
        const std::regex gap("  +");
        // Index -1 yields the pieces between the gaps instead of the gaps. The iterator points
        // into `line`, so the pieces are copied out while it is alive.
        for (std::sregex_token_iterator it(line.begin(), line.end(), gap, -1), end; it != end;
             ++it) {
            columns.push_back(*it);
        }
        return columns;
    }
    // A key without a row gives no columns, so the comparison in the test fails and shows the
    // empty list.
    return {};
}

TEST(RemoteConfigRun, TwoFailedFetchesAreRetried40SecondsApartAndTheThirdBringsTheValues) {
    testing_support::TempFolder data;
    const auto file = Write(data.path() / "remote.json", kFailingTwice);
    const auto log = data.path() / "run.log";
    // With about 41 s between attempts the third starts some 82 s after the first, so a run much
    // shorter than 90 s would miss it.
    ASSERT_EQ(RunHunt("--headless --seconds 90 --remote-config " + file.string() + " --data-dir " +
                          (data.path() / "D").string(),
                      log, "/dev/null"),
              0);
    const std::string text = ReadFile(log);
    // The newline in the fragment pins the end of the message. The line for success carries the
    // [error] tag as well, so the tag alone does not tell a failure.
    EXPECT_EQ(Count(text, "[error] aaa FBRemote Fetch failed for unknown reason\n"), 2) << text;
    EXPECT_EQ(Count(text, "[error] aaa FBRemote Remote data loaded and ready.\n"), 1) << text;
    // The server's side gives the moments: each attempt about 41 s after the one before.
    const std::regex fetch("remote config fetch ([0-9]+) at ([0-9.]+) s (failed|succeeded)");
    std::vector<double> moments;
    for (std::sregex_iterator it(text.begin(), text.end(), fetch), end; it != end; ++it) {
        moments.push_back(std::stod((*it)[2]));
        // The moment is already stored here, so sizes 1 and 2 are the failed attempts and size 3
        // is the one that succeeds.
        EXPECT_EQ((*it)[3], moments.size() < 3 ? "failed" : "succeeded");
    }
    // Must stop the test on a mismatch, because the lines below index up to moments[2].
    ASSERT_EQ(moments.size(), 3u) << text;
    EXPECT_NEAR(moments[1] - moments[0], 41.0, 0.25);
    EXPECT_NEAR(moments[2] - moments[1], 41.0, 0.25);
}

TEST(RemoteConfigRun, RemoteValuesListsTheFilesValuesAsRemoteAndTheRestAsDefaults) {
    testing_support::TempFolder data;
    const auto file = Write(data.path() / "remote.json", kFailingTwice);
    const auto out = data.path() / "out.txt";
    // No --seconds is given, yet the listing comes after report 3: the command sees both failed
    // fetches through before it prints.
    ASSERT_EQ(RunHunt("--remote-values --remote-config " + file.string() + " --data-dir " +
                          (data.path() / "D").string(),
                      data.path() / "run.log", out),
              0);
    const std::string listing = ReadFile(out);
    EXPECT_NE(listing.find("Remote values after report 3 (isUpdatedValues true, tryCount 3)"),
              std::string::npos)
        << listing;
    // The columns are name, type, default, current value and source.
    EXPECT_EQ(ListedRow(listing, "IntAdTimes"),
              (std::vector<std::string>{"IntAdTimes", "String", "10,45", "5,30", "remote"}));
    EXPECT_EQ(ListedRow(listing, "DecInterstImpAfter"),
              (std::vector<std::string>{"DecInterstImpAfter", "Long", "7", "3", "remote"}));
    // The file's text "90,5" is listed as 90.5, its comma read as the decimal point.
    EXPECT_EQ(ListedRow(listing, "delayToShowFreq"),
              (std::vector<std::string>{"delayToShowFreq", "Double", "120", "90.5", "remote"}));
    // The file does not name this key, so the default 2 is also the current value.
    EXPECT_EQ(ListedRow(listing, "incFreqTime"),
              (std::vector<std::string>{"incFreqTime", "Long", "2", "2", "default"}));
    // A name that is not registered has four columns instead of five: "(not registered)" stands in
    // place of the default and the current value.
    EXPECT_EQ(ListedRow(listing, "(AdmobInterstitialSpecialId)"),
              (std::vector<std::string>{"(AdmobInterstitialSpecialId)", "String",
                                        "(not registered)", "static"}));
    // Counts line ends, 1 + 1 + 40, so a name added to or dropped from the listing changes this
    // number.
    EXPECT_EQ(Count(listing, "\n"), 42) << "the heading, the columns' names and 40 names";
}

// The self-hosted loader: the values of the main menu's built-in descriptor's remote data are
// listed as remote, the others as defaults.
TEST(RemoteConfigRun, RemoteValuesOfTheSelfLoaderListTheDescriptorsValuesAsRemote) {
    testing_support::TempFolder data;
    const auto out = data.path() / "out.txt";
    ASSERT_EQ(
        RunHunt("--remote-values --remote-loader self --data-dir " + (data.path() / "D").string(),
                data.path() / "run.log", out),
        0);
    const std::string listing = ReadFile(out);
    EXPECT_EQ(ListedRow(listing, "IntAdTimes"),
              (std::vector<std::string>{"IntAdTimes", "String", "10,45", "5,30", "remote"}))
        << listing;
    EXPECT_EQ(ListedRow(listing, "ShowMiniGame"),
              (std::vector<std::string>{"ShowMiniGame", "Boolean", "false", "true", "remote"}));
    // A key still at its default shows that the loader marks only delivered values as remote, not
    // the whole listing.
    EXPECT_EQ(ListedRow(listing, "incFreqTime"),
              (std::vector<std::string>{"incFreqTime", "Long", "2", "2", "default"}));
}

// A file that is not JSON is logged and the game goes on with every default; so does a value
// the file gives of the wrong type.
TEST(RemoteConfigRun, ABadFileOrABadValueLeavesTheDefaultsAndTheRunGoesOn) {
    // The first text breaks off and cannot be parsed at all. The second is valid JSON, but "many"
    // is no number for a Long. Both must end with the default 7, each with its own message in the
    // log.
    const struct Case {
        const char* text;
        const char* logged;
    } cases[] = {
        {R"({"DecInterstImpAfter": 3, )", "no remote values"},
        {R"({"DecInterstImpAfter": "many"})",
         "aaa FBRemote Remote config error while parsing DecInterstImpAfter, with value: many"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new folder for each case keeps one run's saved data from reaching the next.
        testing_support::TempFolder data;
        const auto file = Write(data.path() / "remote.json", c.text);
        const auto out = data.path() / "out.txt";
        const auto log = data.path() / "run.log";
        ASSERT_EQ(RunHunt("--remote-values --remote-config " + file.string() + " --data-dir " +
                              (data.path() / "D").string(),
                          log, out),
                  0);
        EXPECT_NE(ReadFile(log).find(c.logged), std::string::npos) << ReadFile(log);
        EXPECT_EQ(ListedRow(ReadFile(out), "DecInterstImpAfter"),
                  (std::vector<std::string>{"DecInterstImpAfter", "Long", "7", "7", "default"}));
    }
}

// A session as `hunt` runs it: the boot scene brings the manager, which loads on its own.
TEST(RemoteConfigRun, TheGamesManagerHoldsTheRemoteValuesOfItsSession) {
    testing_support::SessionRun run;
    testing_support::TempFolder files;
    app::Options options;
    // The path is set before Start, which takes the options.
    options.remoteConfig = Write(files.path() / "remote.json", R"({"DecInterstImpAfter": 4})");
    run.Start(options);
    run.Run(3);
    RemoteConfigManager* manager = RemoteConfigManager::Existing();
    // Ends the test on null, since the manager is dereferenced next.
    ASSERT_NE(manager, nullptr) << "made by the boot scene";
    EXPECT_TRUE(manager->IsLoaded());
    // The other tests list 7 as this name's default, so 4 can only have come from the file.
    EXPECT_EQ(manager->GetLongValue(Name::DecInterstImpAfter), 4);
    run.Run(10);
    // Compares with the pointer taken before the second Run, so a manager made anew at another
    // address would fail here.
    EXPECT_EQ(RemoteConfigManager::Existing(), manager) << "kept across the menu's load";
}

}  // namespace
