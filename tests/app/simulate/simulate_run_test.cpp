// `hunt simulate` as a user runs it, on a few short sessions: the report is the same with one job
// and with several, the shards' reports merge into the unsharded one (also when GNU parallel runs
// the shards, as the README's recipe does), a sweep shows the interstitial gap's effect, and
// --strict fails a report that holds a violation.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/simulate/child_process.h"
#include "app/simulate/report.h"
#include "support/temp_folder.h"

namespace simulate {
namespace {

// GoogleTest makes a new fixture for each test, so each has its own folder. Within a test the runs
// write to run.out and run.err unless given another name, so these have to be read before the next
// run.
class SimulateRun : public ::testing::Test {
  protected:
    // Runs `hunt simulate ARGS` in the test's folder; the exit code.
    int Simulate(std::vector<std::string> arguments, const std::string& name = "run") {
        // The subcommand has to come first, ahead of the options the test gives.
        arguments.insert(arguments.begin(), "simulate");
        arguments.push_back("--no-progress");
        const auto ran = RunChild(HUNT_BINARY, arguments, folder_.path() / (name + ".out"),
                                  folder_.path() / (name + ".err"));
        EXPECT_TRUE(ran) << ran.error();
        // No exit code a test expects is -1, so a child that could not be run fails the caller's
        // comparison too.
        return ran ? *ran : -1;
    }
    int Merge(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"simulate", "merge"});
        const auto ran = RunChild(HUNT_BINARY, arguments, folder_.path() / "merge.out",
                                  folder_.path() / "merge.err");
        // A merge that could not be run shows only through the -1, which no caller expects.
        return ran ? *ran : -1;
    }
    std::string File(const std::string& name) const {
        return testing_support::ReadFile(folder_.path() / name);
    }
    std::string Path(const std::string& name) const { return (folder_.path() / name).string(); }
    // A run of 3 sessions of 0.02 hours, 72 seconds each. The seed is fixed, so runs that differ
    // only in their jobs or shards must give the same report.
    std::vector<std::string> Small(const std::string& report) const {
        return {"--sessions", "3",        "--hours",    "0.02",   "--seed",
                "11",         "--report", Path(report), "--work", Path("work")};
    }

    testing_support::TempFolder folder_;
};

TEST_F(SimulateRun, TheReportIsTheSameWithOneJobOrManyAndFromMergedShards) {
    auto one = Small("one.json");
    one.insert(one.end(), {"--jobs", "1"});
    ASSERT_EQ(Simulate(one), 0) << File("run.err");
    auto many = Small("many.json");
    many.insert(many.end(), {"--jobs", "3"});
    ASSERT_EQ(Simulate(many), 0) << File("run.err");
    const std::string report = File("one.json");
    // Two empty files would compare equal and prove nothing.
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(File("many.json"), report);
    // run.out is that of the run with three jobs, the latest one.
    EXPECT_NE(File("run.out").find("admob.interstitial.impressionsPerHour"), std::string::npos);

    // Three sessions do not divide evenly by two, so the shards differ in size.
    for (const char* shard : {"1", "2"}) {
        auto part = Small(std::string("shard-") + shard + ".json");
        part.insert(part.end(), {"--shard", std::string(shard) + "/2"});
        ASSERT_EQ(Simulate(part), 0) << File("run.err");
    }
    // A shard must hold less than the whole run, or the merge below would show nothing.
    EXPECT_NE(File("shard-1.json"), report);
    // The second shard is given first: the order of the arguments must not reach the report.
    ASSERT_EQ(Merge({"--report", Path("merged.json"), Path("shard-2.json"), Path("shard-1.json")}),
              0)
        << File("merge.err");
    EXPECT_EQ(File("merged.json"), report);
    // A shard merged twice is refused.
    EXPECT_EQ(Merge({Path("shard-1.json"), Path("shard-1.json")}), 2);
}

// The README's recipe for GNU parallel, on this machine's own slots (-S 2/:).
TEST_F(SimulateRun, GnuParallelRunsTheShardsAndTheirMergeIsTheWholeRun) {
    // The shell's own lookup returns non-zero when there is no such command, and the test is then
    // skipped rather than failed.
    if (std::system("command -v parallel >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "GNU parallel is not installed (scripts/setup installs it)";
    }
    ASSERT_EQ(Simulate(Small("whole.json")), 0) << File("run.err");
    // GNU parallel puts 1 and 2, listed after ":::", in place of each {}, which gives "--shard
    // 1/2" with work-1 and shard-1.json. The work folders are separate because both shards run at
    // once. Sessions, hours and seed are spelled out again here and must stay equal to those of
    // Small, or the merged report will not match whole.json.
    const std::string command =
        "cd '" + folder_.path().string() + "' && parallel -S 2/: --jobs 2 '" +
        std::string(HUNT_BINARY) +
        "' simulate --sessions 3 --hours 0.02 --seed 11 --no-progress --work work-{} "
        "--shard {}/2 --report shard-{}.json ::: 1 2 > parallel.out 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << File("parallel.out");
    ASSERT_EQ(Merge({"--report", Path("merged.json"), Path("shard-1.json"), Path("shard-2.json")}),
              0);
    EXPECT_EQ(File("merged.json"), File("whole.json"));
}

TEST_F(SimulateRun, ASweepOfTheInterstitialGapShowsInTheInterstitialsPerHour) {
    // The bar separates the two values of the sweep, while the comma belongs to each value. Each
    // variant plays 2 sessions of 0.1 hours, 360 seconds each.
    ASSERT_EQ(Simulate({"--sessions", "2", "--hours", "0.1", "--report", Path("sweep.json"),
                        "--sweep", "InterstitialAdTimes=10,10|90,90", "--work", Path("work")}),
              0)
        << File("run.err");
    const auto report = ParseReport(File("sweep.json"), "sweep.json");
    ASSERT_TRUE(report) << report.error();
    // An assertion, as both variants are indexed below.
    ASSERT_EQ(report->variants.size(), 2u);
    // The option spells the key InterstitialAdTimes, the variant's name has IntAdTimes.
    EXPECT_EQ(report->variants[0].name, "IntAdTimes=10,10");
    const auto perHour = [&](std::size_t v) {
        return Spreads(report->variants[v]).at("admob.interstitial.impressionsPerHour").mean;
    };
    // A ratio is asked for and not exact counts, so the test holds when the simulated play changes
    // a little: with 20 per hour at the long gap, the short one needs more than 30.
    EXPECT_GT(perHour(0), 1.5 * perHour(1));
    EXPECT_NE(File("run.out").find("IntAdTimes=90,90"), std::string::npos);
}

TEST_F(SimulateRun, StrictFailsAReportWithAViolation) {
    // The reports are written by hand and only merged, so nothing is simulated and the violation
    // is certain.
    Report report;
    report.sessions = 1;
    report.variants.push_back({"base", {}, {SessionSummary{}}});
    std::ofstream(Path("clean.json")) << ReportJson(report);
    // Added after clean.json is written, so the two files differ in this one violation.
    report.variants[0].sessions[0].violations.push_back({"gap", 1, 5, "too soon", "hunt ..."});
    std::ofstream(Path("broken.json")) << ReportJson(report);
    EXPECT_EQ(Merge({"--strict", Path("clean.json")}), 0);
    // Without --strict a violation is reported but leaves the exit code at 0.
    EXPECT_EQ(Merge({Path("broken.json")}), 0);
    EXPECT_EQ(Merge({"--strict", Path("broken.json")}), 1);
    // merge.out is that of the last, strict merge: the violation is printed even when the exit
    // code is 1.
    EXPECT_NE(File("merge.out").find("violation [gap] base, session 0"), std::string::npos);
}

TEST_F(SimulateRun, ABadCommandLineOrInputFileIsRefused) {
    EXPECT_EQ(Simulate({"--sessions", "0"}), 2);
    EXPECT_EQ(Simulate({"--sweep", "NoSuchKey=1|2"}), 2);
    // Read before the next run, which writes run.err again.
    EXPECT_NE(File("run.err").find("NoSuchKey"), std::string::npos);
    std::ofstream(Path("profile.json")) << R"({"launches": [3, 1]})";
    EXPECT_EQ(Simulate({"--profile", Path("profile.json")}), 2);
    EXPECT_NE(File("run.err").find("\"launches\""), std::string::npos) << File("run.err");
}

}  // namespace
}  // namespace simulate
