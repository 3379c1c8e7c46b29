/*
 * Checks that a remote-config text gets the right findings and that the exit code follows the
 * worst of them. A table of JSON texts goes straight into LintRemoteText, with the printed lines
 * and the code compared whole. Two further tests lint the shipped example and hand LintRemote
 * command-line arguments that name files in a temporary folder. Across them 0 means nothing worse
 * than a warning, 1 an error in some value or setting, and 2 a command line or file that could not
 * be used at all.
 */
#include "app/lint_remote.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

using app::LintRemote;
using app::LintRemoteText;

struct FileCase {
    const char* name;
    const char* json;
    int exitCode;
    // Compared in order: "warningsOnly" expects RewardAdsTime before Unused although the text has
    // them the other way round.
    std::vector<std::string> lines;
};

// Empty on purpose: it only gives the table below a suite of its own to be instantiated with.
class LintRemoteFile : public testing::TestWithParam<FileCase> {};

TEST_P(LintRemoteFile, PrintsOneLinePerFindingAndExitsByTheWorst) {
    const FileCase& c = GetParam();
    // The text is passed in memory; "r.json" is the label that the expected lines start with.
    const app::LintOutcome outcome = LintRemoteText(c.json, "r.json");
    EXPECT_EQ(outcome.lines, c.lines);
    EXPECT_EQ(outcome.exitCode, c.exitCode);
}

// In "changes" the findings follow the moments, not the list: the change at 30 s (index 1) is told
// before the one at 90 s (index 0), after the one whose time can't be read. At 90 s T2Countries
// becomes "fr,us", yet only "fr" is told, because the change at 30 s has already replaced the
// file's "us,gb" in T1Countries with "fr". In "notJson" the stray brace is the 23rd character,
// which is byte 22 counted from zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, LintRemoteFile,
    testing::Values(
        FileCase{"clean",
                 R"({"IntAdTimes": "5,30", "DecInterstImpAfter": 3, "ShowMiniGame": true})",
                 0,
                 {}},
        FileCase{
            "warningsOnly",
            R"({"Unused": 1, "RewardAdsTime": -1})",
            0,
            {"r.json: RewardAdsTime: warning: -1 s is negative: counts as no gap at all",
             "r.json: Unused: warning: not a key of the catalogue; the game does not read it"}},
        FileCase{"anError",
                 R"({"DecInterstImpAfter": 2.5})",
                 1,
                 {"r.json: DecInterstImpAfter: error: not a Long: the value \"2.5\" is not a whole "
                  "number; the game keeps its value (default \"7\")"}},
        // What the local backend's reader leaves out never reaches the game.
        FileCase{"leftOutByTheReader",
                 R"({"IntAdTimes": [5, 30], "ShowMiniGame": null})",
                 1,
                 {"r.json: IntAdTimes: error: \"IntAdTimes\": a value must be a text, a number or "
                  "a boolean; left out",
                  "r.json: ShowMiniGame: error: \"ShowMiniGame\": a value must be a text, a number "
                  "or a boolean; left out"}},
        FileCase{"service",
                 R"({"$service": {"fetchSeconds": 1e9, "failFirst": 2, "failWith": "sometimes",
                                  "changes": {"at": 1}}})",
                 1,
                 {"r.json: $service.fetchSeconds: error: \"$service\": \"fetchSeconds\" must be a "
                  "number from 0 to 3600, not 1000000000; the setting is left at its default",
                  "r.json: $service.failWith: error: \"$service\": \"failWith\" must be \"error\", "
                  "\"throttled\" or \"other\"; failures are errors",
                  "r.json: $service.changes: error: \"$service\": \"changes\" must be a list; no "
                  "values change"}},
        FileCase{"serviceNotAnObject",
                 R"({"$service": 3})",
                 1,
                 {"r.json: $service: error: \"$service\" must be an object; the service keeps its "
                  "defaults"}},
        // Changes keep the numbers of the file's list, and each is read as the server holds
        // values from its moment on: the later list meets the earlier change's.
        FileCase{"changes",
                 R"({"T1Countries": "us,gb", "$service": {"changes": [
                       {"at": 90, "values": {"T2Countries": "fr,us", "IntAdTimes": "7"}},
                       {"at": 30, "values": {"T1Countries": "fr"}},
                       {"at": "soon", "values": {}}]}})",
                 1,
                 {"r.json: $service.changes[2]: error: change 2: \"at\" must be a number from 0 to "
                  "1000000000, not the text \"soon\"; the change is left out",
                  "r.json: $service.changes[1].T1Countries: warning: country 1 \"fr\" is in "
                  "T2Countries too: it gets tier 2",
                  "r.json: $service.changes[0].IntAdTimes: error: \"7\" is not two whole numbers "
                  "of seconds \"early,late\" (default \"10,45\"); the ads controller keeps its gap",
                  "r.json: $service.changes[0].T2Countries: warning: country 1 \"fr\" is in "
                  "T1Countries too: tier 2 wins"}},
        // A key from the file is written on one line, whatever it holds.
        FileCase{"oddKey",
                 R"({"a\nb": 1})",
                 0,
                 {"r.json: a\\nb: warning: not a key of the catalogue; the game does not read it"}},
        FileCase{"notJson",
                 R"({"IntAdTimes": "5,30",})",
                 2,
                 {"r.json: (file): error: not read (syntax error while parsing object key - "
                  "unexpected '}'; expected string literal at line 1, column 23 (byte 22)); no "
                  "remote values"}},
        FileCase{"notAnObject",
                 "[1, 2]",
                 2,
                 {"r.json: (file): error: must be a JSON object of keys to values; no remote "
                  "values"}}),
    [](const testing::TestParamInfo<FileCase>& test) { return std::string(test.param.name); });

TEST(LintRemoteCommand, TheShippedExampleHasNoError) {
    const auto text = testing_support::ReadFile(HUNT_EXAMPLE_REMOTE_CONFIG);
    // Stops the test on an empty text, so that a lint of nothing is not taken for a verdict on the
    // example.
    ASSERT_FALSE(text.empty());
    const app::LintOutcome outcome = LintRemoteText(text, "example");
    EXPECT_EQ(outcome.exitCode, 0);
    // Exit code 0 still allows warnings, so the example may have some; a printed line of another
    // kind fails here.
    for (const auto& line : outcome.lines) EXPECT_NE(line.find(": warning: "), std::string::npos);
}

TEST(LintRemoteCommand, AFileThatCantBeReadOrABadCommandLineIsExitCode2) {
    testing_support::TempFolder folder;
    const auto good = folder.path() / "good.json";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before LintRemote opens it. The same holds for the larger file below.
    std::ofstream(good) << R"({"IntAdTimes": "5,30"})";
    const auto huge = folder.path() / "huge.json";
    // Well-formed JSON of a little over 2 MiB, so the exit code 2 expected for it is about its
    // size and not its syntax.
    std::ofstream(huge) << "{\"k\": \"" << std::string(2 * 1024 * 1024, 'x') << "\"}";
    // The arguments are those after the program's name: one path is accepted, while none, two, an
    // option, a missing file and a folder are each refused.
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
    } cases[] = {
        {{good.string()}, 0},
        {{}, 2},
        {{good.string(), good.string()}, 2},
        {{"--help"}, 2},
        {{(folder.path() / "missing.json").string()}, 2},
        {{folder.path().string()}, 2},
        {{huge.string()}, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LintRemote(c.arguments), c.exitCode)
            << (c.arguments.empty() ? "(none)" : c.arguments.front());
    }
}

}  // namespace
