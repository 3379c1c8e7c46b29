// `hunt lint-remote FILE` as the program runs it: the command comes before any option, prints its
// findings on standard output and exits by the worst of them, without starting a game.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/temp_folder.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempFolder;

// Runs the built program through the shell on two JSON files it writes itself, then on a file that
// does not exist and on no argument at all. The exit codes pinned are 0 when there are only
// warnings, 1 when a finding is an error and 2 when there is nothing to check. Each run overwrites
// out.txt and err.txt, so the text of one run has to be read before the next starts.
TEST(LintRemoteProgram, PrintsTheFindingsAndExitsByTheWorst) {
    TempFolder folder;
    const auto good = folder.path() / "good.json";
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // program opens the file.
    std::ofstream(good) << R"({"IntAdTimes": "5,30", "Unused": 1})";
    const auto bad = folder.path() / "bad.json";
    std::ofstream(bad) << R"({"IntAdTimes": "5", "$service": {"fetchSeconds": -1}})";
    const auto out = folder.path() / "out.txt";
    const auto err = folder.path() / "err.txt";
    const auto run = [&](const std::string& arguments) {
        const std::string command = std::string(HUNT_BINARY) + " lint-remote " + arguments + " >" +
                                    out.string() + " 2>" + err.string();
        const int status = std::system(command.c_str());
        // system() returns a wait status, not the exit code; a shell that did not exit normally
        // gives -1, which no check expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };

    EXPECT_EQ(run(good.string()), 0);
    EXPECT_EQ(ReadFile(out), good.string() +
                                 ": Unused: warning: not a key of the catalogue; the game does "
                                 "not read it\n");
    EXPECT_EQ(ReadFile(err), "") << "no game starts, so nothing is logged";

    EXPECT_EQ(run(bad.string()), 1);
    const std::string findings = ReadFile(out);
    EXPECT_NE(findings.find(bad.string() + ": $service.fetchSeconds: error: "), std::string::npos)
        << findings;
    EXPECT_NE(findings.find(bad.string() + ": IntAdTimes: error: \"5\" is not two whole numbers"),
              std::string::npos)
        << findings;

    // Both runs end with 2, but err.txt holds the second one's text: the usage line belongs to the
    // run without a file.
    EXPECT_EQ(run((folder.path() / "missing.json").string()), 2);
    EXPECT_EQ(run(""), 2);
    EXPECT_NE(ReadFile(err).find("hunt lint-remote FILE"), std::string::npos);
}

}  // namespace
