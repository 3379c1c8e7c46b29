/*
 * Runs a backend in-process on a virtual clock and checks its two services, the dependency check
 * and analytics. Time moves only when a test advances the clock, so delays and event stamps are
 * exact. A logged event takes the current clock time and user id, then goes to an in-memory tap,
 * read through RecordedEvents(), and, when a data folder is set, as one JSON line to a file there.
 * The tests compare both destinations, and read captured log messages to see that a problem is
 * reported once without stopping the tap.
 */
#include "sdk/backend/local_backend.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/clock.h"
#include "engine/log.h"
#include "support/local_backend_run.h"
#include "support/temp_folder.h"

namespace backend_sdk {
// Readable failure messages for parameter lists.
void PrintTo(const Parameter& parameter, std::ostream* out) {
    *out << parameter.name << '=';
    // GoogleTest finds PrintTo() by argument-dependent lookup, so it has to stay in Parameter's
    // own namespace. The lambda prints whichever type the variant holds; 2.0 and the integer 2
    // both print as 2, so a mismatch of type alone reads the same on both sides.
    std::visit([out](const auto& value) { *out << value; }, parameter.value);
}
}  // namespace backend_sdk

namespace {

using backend_sdk::Analytics;
using backend_sdk::DependencyStatus;
using backend_sdk::Parameter;
using engine::LogLevel;
using local_backend::LocalBackend;
using testing_support::EventNames;
using testing_support::ReadLines;

// --- Dependency check -----------------------------------------------------------------------

TEST(LocalBackendDependencyCheck, CompletesWithTheConfiguredOutcomeOnlyOnceTheDelayHasPassed) {
    for (const auto& c : testing_support::kDependencyOutcomes) {
        SCOPED_TRACE(c.label);
        // A new clock and backend for each outcome, so the delay counts from time 0 in each round.
        engine::VirtualClock clock;
        LocalBackend backend({.clock = &clock,
                              .dependencyCheckSeconds = 0.5,
                              .dependencyResult = c.result,
                              .dependencyCheckFails = c.fails});

        const auto task = backend.CheckAndFixDependenciesAsync();
        // The two steps bracket the deadline: at 0.49 the task is still pending, and reaching
        // exactly 0.5 is enough to complete it.
        clock.AdvanceTo(0.49);
        EXPECT_FALSE(task.IsCompleted());
        clock.AdvanceTo(0.5);

        ASSERT_TRUE(task.IsCompleted());
        // A failed check still completes, but carries an error text and an empty result instead of
        // a status.
        if (c.fails) {
            EXPECT_TRUE(task.IsFaulted());
            EXPECT_FALSE(task.Error().empty());
            EXPECT_FALSE(task.Result().has_value());
        } else {
            EXPECT_EQ(task.Result(), c.result);
        }
    }
}

TEST(LocalBackendDependencyCheck, EachCallStartsAFreshCheckTimedFromTheCall) {
    engine::VirtualClock clock;
    LocalBackend backend({.clock = &clock, .dependencyCheckSeconds = 0.5});

    // The first check is due at 0 + 0.5 = 0.5 and the second at 0.3 + 0.5 = 0.8, so at 0.5 just
    // one is done. A deadline shared between calls would complete both together.
    const auto first = backend.CheckAndFixDependenciesAsync();
    clock.AdvanceTo(0.3);
    const auto second = backend.CheckAndFixDependenciesAsync();

    clock.AdvanceTo(0.5);
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_FALSE(second.IsCompleted());
    clock.AdvanceTo(0.8);
    EXPECT_EQ(second.Result(), DependencyStatus::Available);
}

TEST(LocalBackendDependencyCheck, RefusesToRunWithoutAClock) {
    // Default options hold no clock, and the constructor itself throws, before a check could wait
    // on time that never moves.
    EXPECT_THROW(LocalBackend(LocalBackend::Options{}), std::invalid_argument);
}

// --- Analytics ------------------------------------------------------------------------------

class LocalBackendAnalytics : public ::testing::Test {
  protected:
    Analytics& analytics() { return backend.analytics(); }
    std::vector<std::string> FileLines() const { return ReadLines(backend.AnalyticsFile()); }
    // With no lines yet, back() would be undefined behaviour, so a null value stands for the
    // missing line; its "parameters" dump as "null" and a text comparison fails readably.
    nlohmann::json LastLine() const {
        const auto lines = FileLines();
        return lines.empty() ? nlohmann::json() : nlohmann::json::parse(lines.back());
    }

    // Order matters: the backend's initialiser uses the folder's path and the clock's address, so
    // both are declared before it, and both outlive it because members are destroyed in reverse.
    testing_support::TempFolder folder;
    engine::VirtualClock clock;
    LocalBackend backend{{.dataFolder = folder.path(), .clock = &clock}};
    engine::LogCapture log;
};

TEST_F(LocalBackendAnalytics, WritesOneJsonObjectPerLineStampedWithClockTime) {
    clock.AdvanceTo(1.5);
    analytics().LogEvent("MainMenu");

    EXPECT_EQ(backend.AnalyticsFile(), folder.path() / "analytics.jsonl");
    // Comparing the whole line also fixes the key order. It is not alphabetical, so a writer using
    // plain nlohmann::json, which sorts its keys, would put time before userId and fail.
    EXPECT_EQ(FileLines(), std::vector<std::string>{
                               R"({"event":"MainMenu","parameters":{},"userId":"","time":1.5})"});
    ASSERT_EQ(backend.RecordedEvents().size(), 1u);
    EXPECT_EQ(backend.RecordedEvents()[0].time, 1.5);
}

TEST_F(LocalBackendAnalytics, KeepsEachParameterTypeInTheFileAndTheTap) {
    struct Case {
        const char* label;
        std::function<void(Analytics&)> log;
        std::vector<Parameter> tap;
        const char* fileParameters;  // compared as text, so that 2 and 2.0 differ
    };
    // 5,000,000,000 does not fit in 32 bits, so a narrowing on the way would change it. The plain
    // int 3 is expected back as a 64-bit integer, and the score 2.0 has to stay a double beside
    // the integer count 2.
    const Case cases[] = {
        {"text",
         [](Analytics& a) { a.LogEvent("GunSelected", "gun", std::string("Rifle")); },
         {{"gun", std::string("Rifle")}},
         R"({"gun":"Rifle"})"},
        {"double",
         [](Analytics& a) { a.LogEvent("Shot", "distance", 12.5); },
         {{"distance", 12.5}},
         R"({"distance":12.5})"},
        {"64-bit",
         [](Analytics& a) { a.LogEvent("Coins", "total", std::int64_t{5'000'000'000}); },
         {{"total", std::int64_t{5'000'000'000}}},
         R"({"total":5000000000})"},
        {"32-bit",
         [](Analytics& a) { a.LogEvent("Level", "index", 3); },
         {{"index", std::int64_t{3}}},
         R"({"index":3})"},
        {"list",
         [](Analytics& a) {
             a.LogEvent(
                 "Hunt",
                 {{"animal", std::string("Deer")}, {"count", std::int64_t{2}}, {"score", 2.0}});
         },
         {{"animal", std::string("Deer")}, {"count", std::int64_t{2}}, {"score", 2.0}},
         R"({"animal":"Deer","count":2,"score":2.0})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        c.log(analytics());

        EXPECT_EQ(backend.RecordedEvents().back().parameters, c.tap);
        // Parsing sorts the keys, so the expected text lists them alphabetically whatever order
        // the file has.
        EXPECT_EQ(LastLine()["parameters"].dump(), c.fileParameters);
    }
    // The cases share the fixture's file, and each adds one line.
    EXPECT_EQ(FileLines().size(), std::size(cases));
}

TEST_F(LocalBackendAnalytics, DropsEventsWhileCollectionIsOff) {
    analytics().LogEvent("Before");
    analytics().SetAnalyticsCollectionEnabled(false);
    analytics().LogEvent("While", "p", 1);
    analytics().SetAnalyticsCollectionEnabled(true);
    analytics().LogEvent("After");

    // An event logged while collection is off is discarded, not held back and delivered once it is
    // on again.
    EXPECT_EQ(EventNames(backend), (std::vector<std::string>{"Before", "After"}));
    EXPECT_EQ(FileLines().size(), 2u);
}

TEST_F(LocalBackendAnalytics, StampsEventsWithTheUserIdSetBeforeThem) {
    analytics().LogEvent("Anonymous");
    analytics().SetUserId("player-7");
    analytics().LogEvent("Known");
    analytics().SetUserId("");
    analytics().LogEvent("Cleared");

    std::vector<std::string> tapIds, fileIds;
    // The ids are read after the last change, so an id looked up on reading instead of stored with
    // the event would give the same value three times.
    for (const auto& event : backend.RecordedEvents()) tapIds.push_back(event.userId);
    for (const auto& line : FileLines()) fileIds.push_back(nlohmann::json::parse(line)["userId"]);
    const std::vector<std::string> expected{"", "player-7", ""};
    EXPECT_EQ(tapIds, expected);
    EXPECT_EQ(fileIds, expected);
}

TEST_F(LocalBackendAnalytics, RecordsNamesTheServiceWouldRefuseButFlagsAndWarnsAboutThem) {
    struct Case {
        const char* label;
        std::function<void(Analytics&)> log;
        bool invalid;
    };
    const std::string fortyChars(40, 'a');
    const std::string fortyOneChars(41, 'a');
    std::string hundredAccented;
    // The string is 200 bytes long and still has to pass the limit of 100, which shows that text
    // is measured in characters.
    for (int i = 0; i < 100; ++i) hundredAccented += "\xC3\xA9";  // é: two bytes, one character
    // Limits are tested on both sides: 40 and 41 characters for a name, 100 and 101 for text. A
    // bad parameter name or an overlong text marks the whole event, even when the event's own name
    // is fine.
    const Case cases[] = {
        {"plain", [](Analytics& a) { a.LogEvent("Main_Menu2"); }, false},
        {"space", [](Analytics& a) { a.LogEvent("Gun Selection"); }, true},
        {"empty", [](Analytics& a) { a.LogEvent(""); }, true},
        {"leading digit", [](Analytics& a) { a.LogEvent("1stHunt"); }, true},
        {"leading underscore", [](Analytics& a) { a.LogEvent("_hidden"); }, true},
        {"40 characters", [&](Analytics& a) { a.LogEvent(fortyChars); }, false},
        {"41 characters", [&](Analytics& a) { a.LogEvent(fortyOneChars); }, true},
        {"parameter name", [](Analytics& a) { a.LogEvent("Hit", "hit zone", 1); }, true},
        {"text of 100", [](Analytics& a) { a.LogEvent("Say", "t", std::string(100, 'x')); }, false},
        {"text of 101", [](Analytics& a) { a.LogEvent("Say", "t", std::string(101, 'x')); }, true},
        {"100 two-byte characters", [&](Analytics& a) { a.LogEvent("Say", "t", hundredAccented); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The log is cleared so that the count below belongs to this case alone. A repeated bad
        // name warns only once per backend, so a new case reusing "Gun Selection" would count 0
        // warnings.
        log.Clear();
        const auto before = backend.RecordedEvents().size();
        c.log(analytics());

        const auto events = backend.RecordedEvents();
        ASSERT_EQ(events.size(), before + 1);
        EXPECT_EQ(events.back().invalidName, c.invalid);
        // Ordinary lines have no invalidName key, so a missing one is read as false.
        EXPECT_EQ(LastLine().value("invalidName", false), c.invalid);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.invalid ? 1 : 0);
    }
}

TEST_F(LocalBackendAnalytics, WarnsOnceAboutAnEventRepeatedWithTheSameBadName) {
    analytics().LogEvent("Gun Selection");
    analytics().LogEvent("Gun Selection");

    // Only the warning is limited to one; both events still reach the file.
    EXPECT_EQ(log.Count(LogLevel::Warning, "Gun Selection"), 1);
    EXPECT_EQ(FileLines().size(), 2u);
}

TEST_F(LocalBackendAnalytics, RecordsTextThatIsNotUtf8AsMade) {
    const std::string bytes = "caf\xE9";  // Latin-1, not UTF-8
    analytics().LogEvent("Say", "t", bytes);

    // The tap has to return the exact bytes. JSON text must be UTF-8, and nlohmann's dump() throws
    // on a stray byte by default, so for the file the test asks only that the line parses and the
    // value is still a string.
    EXPECT_EQ(backend.RecordedEvents().back().parameters[0].value,
              decltype(Parameter::value)(bytes));
    EXPECT_TRUE(LastLine()["parameters"]["t"].is_string());
}

// --- The analytics file ---------------------------------------------------------------------

TEST(LocalBackendAnalyticsFile, IsCreatedWithItsFolderAndAppendedToAcrossRuns) {
    testing_support::TempFolder folder;
    engine::VirtualClock clock;
    // Neither "profile" nor "data" exists yet, so two levels of folder have to be made.
    const auto dataFolder = folder.path() / "profile" / "data";
    for (const char* name : {"FirstRun", "SecondRun"}) {
        // The backend is destroyed at the end of each round, so the second one meets a file
        // already holding a line; opening it with truncation would leave one line instead of two.
        LocalBackend backend({.dataFolder = dataFolder, .clock = &clock});
        backend.analytics().LogEvent(name);
    }

    const auto lines = ReadLines(dataFolder / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "FirstRun");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "SecondRun");
}

TEST(LocalBackendAnalyticsFile, ThatCannotBeWrittenIsReportedOnceWhileTheTapCarriesOn) {
    testing_support::TempFolder folder;
    engine::VirtualClock clock;
    const auto blocker = folder.path() / "blocker";
    // The temporary stream closes at the end of the statement, so a regular file is in place
    // before the backend tries to use that path as a folder.
    std::ofstream(blocker) << "a file where the data folder should be";
    engine::LogCapture log;
    LocalBackend backend({.dataFolder = blocker, .clock = &clock});

    backend.analytics().LogEvent("One");
    backend.analytics().LogEvent("Two");

    // Two events fail to reach the file but one error is logged: after the first failure the
    // backend stops reporting, while the tap goes on recording.
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot write"), 1);
    EXPECT_EQ(EventNames(backend), (std::vector<std::string>{"One", "Two"}));
}

// Something planted under the file's name in the data folder takes no event anywhere: the name
// is refused, the planting left as it was, and the tap carries on.
TEST(LocalBackendAnalyticsFile, PlantedInPlaceOfTheFileIsLeftAloneAndWrittenNowhere) {
    enum class Planted { LinkToAFile, LinkToNothing, Pipe };
    const char* const kLink = "it is a symbolic link, and records are never written through one";
    const struct Case {
        const char* what;
        Planted planted;
        const char* reason;
    } cases[] = {
        {"a link to another file", Planted::LinkToAFile, kLink},
        {"a link to a file not there", Planted::LinkToNothing, kLink},
        {"a pipe, which would hold the open", Planted::Pipe,
         "it is not a regular file, and records are written only to one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempFolder folder;
        const auto file = folder.path() / "analytics.jsonl";
        const auto target = folder.path() / "target.txt";
        // Only this case creates the target. In the second case the link dangles, and a writer
        // that followed it would create target.txt.
        if (c.planted == Planted::LinkToAFile) std::ofstream(target) << "kept\n";
        if (c.planted == Planted::Pipe) {
            // Opening a pipe for writing normally blocks until something opens it for reading, so
            // a backend that did not check the file's type first would hang the test here.
            ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
        } else {
            std::filesystem::create_symlink(target, file);
        }
        engine::VirtualClock clock;
        engine::LogCapture log;
        {
            // The inner scope destroys the backend before the checks on disk, so they also cover
            // whatever it does while shutting down.
            LocalBackend backend({.dataFolder = folder.path(), .clock = &clock});
            backend.analytics().LogEvent("One");
            backend.analytics().LogEvent("Two");
            EXPECT_EQ(EventNames(backend), (std::vector<std::string>{"One", "Two"}));
        }
        // The full text is matched, with path and reason, and must appear once for the two events.
        EXPECT_EQ(log.Count(LogLevel::Error, "analytics: cannot write " + file.string() + " (" +
                                                 c.reason +
                                                 "); events are kept in memory only from now on"),
                  1);
        // The kind of the planted entry is checked afterwards: replacing it with a regular file
        // would make both lines fail for their own cases.
        EXPECT_EQ(std::filesystem::is_fifo(file), c.planted == Planted::Pipe);
        EXPECT_EQ(std::filesystem::is_symlink(file), c.planted != Planted::Pipe);
        if (c.planted == Planted::LinkToAFile) {
            EXPECT_EQ(testing_support::ReadFile(target), "kept\n");
        } else {
            EXPECT_FALSE(std::filesystem::exists(target)) << "nothing was made through the link";
        }
    }
}

TEST(LocalBackendAnalyticsFile, IsNotWrittenWithoutADataFolder) {
    engine::VirtualClock clock;
    engine::LogCapture log;
    LocalBackend backend({.clock = &clock});

    backend.analytics().LogEvent("InMemory");

    // Having no folder is a valid setup and not a failure: the path is empty, the tap still
    // records, and no error is logged.
    EXPECT_TRUE(backend.AnalyticsFile().empty());
    EXPECT_EQ(backend.RecordedEvents().size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
