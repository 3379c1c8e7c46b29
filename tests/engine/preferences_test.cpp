#include "engine/preferences.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <fstream>
#include <limits>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::PreferenceStore;
using testing_support::ReadFile;

class PreferencesTest : public ::testing::Test {
  protected:
    void WriteFile(const fs::path& path, const std::string& text) const {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }

    fs::path WithSuffix(const std::string& suffix) const { return fs::path(file_).concat(suffix); }

    testing_support::TempFolder folder_;
    fs::path file_ = folder_.path() / "prefs.json";
};

TEST_F(PreferencesTest, MissingKeysAndOtherTypesReadAsTheFallback) {
    PreferenceStore store(file_);
    EXPECT_EQ(store.GetInt("absent"), 0);
    EXPECT_EQ(store.GetFloat("absent"), 0.0f);
    EXPECT_EQ(store.GetString("absent"), "");
    EXPECT_EQ(store.GetInt("absent", 7), 7);

    store.SetInt("Level", 3);
    store.SetFloat("Volume", 0.5f);
    store.SetString("Name", "hunter");
    EXPECT_EQ(store.GetInt("Level", -1), 3);
    EXPECT_EQ(store.GetFloat("Volume", -1.0f), 0.5f);
    EXPECT_EQ(store.GetString("Name", "x"), "hunter");

    EXPECT_EQ(store.GetFloat("Level", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("Level", "x"), "x");
    EXPECT_EQ(store.GetInt("Volume", -1), -1);
    EXPECT_EQ(store.GetInt("Name", -1), -1);

    // Setting another type replaces the value, type and all.
    store.SetString("Level", "three");
    EXPECT_EQ(store.GetInt("Level", -1), -1);
    EXPECT_EQ(store.GetString("Level"), "three");
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAll) {
    PreferenceStore store(file_);
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.DeleteKey("a");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("b"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
}

TEST_F(PreferencesTest, DirtyOnlyAfterARealChange) {
    PreferenceStore store(file_);
    EXPECT_FALSE(store.IsDirty());
    store.SetInt("a", 1);
    EXPECT_TRUE(store.IsDirty());
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.IsDirty());

    store.SetInt("a", 1);
    store.DeleteKey("absent");
    EXPECT_FALSE(store.IsDirty());
    store.DeleteKey("a");
    EXPECT_TRUE(store.IsDirty());
}

TEST_F(PreferencesTest, ValuesSurviveARestartExactly) {
    const float floats[] = {0.1f,
                            1.0f / 3.0f,
                            -0.0f,
                            FLT_MAX,
                            -FLT_MAX,
                            FLT_MIN,
                            FLT_TRUE_MIN,
                            16777217.0f,
                            std::nextafter(1.0f, 2.0f),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    const int ints[] = {0, -1, INT_MIN, INT_MAX};
    const std::string texts[] = {"", "quote \" backslash \\ newline \n", "Jäger 狩り 🦌"};
    {
        PreferenceStore store(file_);
        for (std::size_t i = 0; i < std::size(floats); ++i)
            store.SetFloat("f" + std::to_string(i), floats[i]);
        for (std::size_t i = 0; i < std::size(ints); ++i)
            store.SetInt("i" + std::to_string(i), ints[i]);
        for (std::size_t i = 0; i < std::size(texts); ++i)
            store.SetString("t" + std::to_string(i), texts[i]);
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore restarted(file_);
    EXPECT_FALSE(restarted.damagedCopy());
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        SCOPED_TRACE(testing::Message() << "float " << floats[i]);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(restarted.GetFloat("f" + std::to_string(i), 7.0f)),
                  std::bit_cast<std::uint32_t>(floats[i]));
    }
    for (std::size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(restarted.GetInt("i" + std::to_string(i), 7), ints[i]);
    for (std::size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(restarted.GetString("t" + std::to_string(i), "?"), texts[i]);
}

TEST_F(PreferencesTest, FileIsPrettyJsonKeyedByPreference) {
    PreferenceStore store(file_);
    store.SetInt("CompletedLevel", 3);
    store.SetFloat("SoundValue", 0.1f);
    store.SetString("Name", "x");
    ASSERT_TRUE(store.Save());

    const std::string text = ReadFile(file_);
    EXPECT_EQ(nlohmann::json::parse(text), nlohmann::json::parse(R"({
        "CompletedLevel": {"type": "int", "value": 3},
        "SoundValue": {"type": "float", "value": 0.1},
        "Name": {"type": "text", "value": "x"}})"));
    EXPECT_NE(text.find("\n  \"CompletedLevel\": {\n    \"type\": \"int\""), std::string::npos)
        << text;
    // Written as people would write it, not as the nearest double's 17 digits.
    EXPECT_NE(text.find("\"value\": 0.1\n"), std::string::npos) << text;
}

TEST_F(PreferencesTest, EdgeOfTheRangeLoads) {
    WriteFile(file_, R"({"low": {"type": "int", "value": -2147483648},
                         "high": {"type": "int", "value": 2147483647},
                         "whole": {"type": "float", "value": 2},
                         "big": {"type": "float", "value": 3.4028235e38}})");
    PreferenceStore store(file_);
    EXPECT_FALSE(store.damagedCopy());
    EXPECT_EQ(store.GetInt("low"), INT_MIN);
    EXPECT_EQ(store.GetInt("high"), INT_MAX);
    EXPECT_EQ(store.GetFloat("whole"), 2.0f);
    EXPECT_EQ(store.GetFloat("big"), FLT_MAX);
}

TEST_F(PreferencesTest, DamagedFileIsKeptAsideAndReported) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string cases[] = {
        "",
        "{\"a\": {\"type\": \"int\", \"value\": 1}",  // cut short
        "[1, 2]",
        R"({"a": 1})",
        R"({"a": {"type": "int"}})",
        R"({"a": {"type": "int", "value": 1, "extra": 0}})",
        R"({"a": {"type": "int", "value": 2147483648}})",
        R"({"a": {"type": "int", "value": -2147483649}})",
        R"({"a": {"type": "int", "value": 1.5}})",
        R"({"a": {"type": "float", "value": 3.5e38}})",
        R"({"a": {"type": "float", "value": "many"}})",
        R"({"a": {"type": "bool", "value": true}})",
        R"({"a": {"type": "text", "value": 5}})",
        "{\"a\": {\"type\": \"text\", \"value\": \"\xff\xfe\"}}",  // not UTF-8
        "{\"a\": " + deep + "}",
        deep,
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        WriteFile(file_, text);
        LogCapture log;
        PreferenceStore store(file_);

        const fs::path copy = WithSuffix(".damaged");
        ASSERT_EQ(store.damagedCopy(), copy);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_FALSE(fs::exists(file_));
        EXPECT_EQ(ReadFile(copy), text);
        EXPECT_EQ(log.Count(LogLevel::Error, file_.string()), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, copy.string()), 1);
        fs::remove(copy);
    }
}

TEST_F(PreferencesTest, OversizedFileIsTakenAsDamaged) {
    const std::string entry = R"({"a": {"type": "int", "value": 1}})";
    // Sound JSON, padded past the cap: the size alone decides.
    WriteFile(file_, entry + std::string(PreferenceStore::kMaxFileBytes, ' '));
    LogCapture log;
    PreferenceStore store(file_);
    EXPECT_EQ(store.damagedCopy(), WithSuffix(".damaged"));
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(log.Count(LogLevel::Error, "larger than"), 1);
}

TEST_F(PreferencesTest, LaterDamagedCopiesDoNotReplaceEarlierOnes) {
    WriteFile(WithSuffix(".damaged"), "first");
    WriteFile(WithSuffix(".damaged-2"), "second");
    WriteFile(file_, "third");
    LogCapture log;
    PreferenceStore store(file_);
    EXPECT_EQ(store.damagedCopy(), WithSuffix(".damaged-3"));
    EXPECT_EQ(ReadFile(WithSuffix(".damaged")), "first");
    EXPECT_EQ(ReadFile(WithSuffix(".damaged-2")), "second");
    EXPECT_EQ(ReadFile(WithSuffix(".damaged-3")), "third");

    // The game goes on: the next save writes a sound file and leaves the copies alone.
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(file_).GetInt("a"), 1);
    EXPECT_EQ(ReadFile(WithSuffix(".damaged-3")), "third");
}

TEST_F(PreferencesTest, FailedSaveLeavesThePreviousFileAndStaysDirty) {
    PreferenceStore store(file_);
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
    const std::string saved = ReadFile(file_);

    // A folder where the temporary file goes makes the write fail, whoever runs the test.
    fs::create_directories(WithSuffix(".tmp") / "blocker");
    store.SetInt("a", 2);
    {
        LogCapture log;
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(log.Count(LogLevel::Error, file_.string()), 1);
    }
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(ReadFile(file_), saved);
    EXPECT_EQ(PreferenceStore(file_).GetInt("a"), 1);

    fs::remove_all(WithSuffix(".tmp"));
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(file_).GetInt("a"), 2);
}

TEST_F(PreferencesTest, SaveCreatesTheFolder) {
    const fs::path nested = folder_.path() / "data" / "files" / "prefs.json";
    PreferenceStore store(nested);
    store.SetString("Name", "x");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(nested).GetString("Name"), "x");
}

constexpr std::size_t kPaddingBytes = 32 * 1024;

// What a save numbered `generation` holds; every key tells the generation, so a file that mixes
// two saves, or lost one, shows.
void WriteGeneration(PreferenceStore& store, int generation) {
    store.SetInt("Generation", generation);
    store.SetFloat("Quarter", static_cast<float>(generation) + 0.25f);
    store.SetString("Name", "save-" + std::to_string(generation));
    // Large enough that a kill often lands in the middle of writing it.
    store.SetString("Padding",
                    std::string(kPaddingBytes, static_cast<char>('a' + generation % 26)));
}

void ExpectGeneration(const PreferenceStore& store, int generation) {
    EXPECT_EQ(store.GetFloat("Quarter"), static_cast<float>(generation) + 0.25f);
    EXPECT_EQ(store.GetString("Name"), "save-" + std::to_string(generation));
    EXPECT_EQ(store.GetString("Padding"),
              std::string(kPaddingBytes, static_cast<char>('a' + generation % 26)));
}

[[noreturn]] void SaveUntilKilled(const fs::path& file, int report) {
    PreferenceStore store(file);
    for (int generation = 1;; ++generation) {
        WriteGeneration(store, generation);
        if (!store.Save()) ::_exit(2);
        if (::write(report, &generation, sizeof generation) != sizeof generation) ::_exit(3);
    }
}

TEST_F(PreferencesTest, SaveKilledMidwayLeavesTheLastCompleteSave) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);

    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        {
            PreferenceStore store(file_);
            WriteGeneration(store, 0);
            ASSERT_TRUE(store.Save());
        }
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            SaveUntilKilled(file_, pipeFds[1]);
        }
        ::close(pipeFds[1]);

        // Generations the child has reported as saved, read as they come so it never blocks.
        int confirmed = 0;
        bool childGone = false;
        auto readReports = [&](int timeoutMs) {
            pollfd waiting{pipeFds[0], POLLIN, 0};
            if (::poll(&waiting, 1, timeoutMs) <= 0) return;
            int reports[256];
            const ssize_t got = ::read(pipeFds[0], reports, sizeof reports);
            if (got <= 0) childGone = true;
            // Reports are written whole, and a pipe keeps writes that small whole.
            for (ssize_t i = 0; i < got / static_cast<ssize_t>(sizeof(int)); ++i)
                confirmed = reports[i];
        };
        using Steady = std::chrono::steady_clock;
        const auto firstDeadline = Steady::now() + std::chrono::seconds(2);
        while (confirmed == 0 && !childGone && Steady::now() < firstDeadline) readReports(10);
        const auto killAt =
            Steady::now() +
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random));
        while (!childGone && Steady::now() < killAt) readReports(1);
        // Writing is a small part of each round of the child's loop, so strike while a save is
        // visibly under way (a temporary file beside the store, or the store itself part
        // written), giving up on that after a while.
        auto saving = [&] {
            std::error_code error;
            const auto size = fs::file_size(file_, error);
            return fs::exists(WithSuffix(".tmp")) || (!error && size < kPaddingBytes);
        };
        const auto giveUpAt = Steady::now() + std::chrono::milliseconds(100);
        while (!childGone && !saving() && Steady::now() < giveUpAt) readReports(0);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        while (!childGone) readReports(-1);
        ::close(pipeFds[0]);

        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself: " << status;
        ASSERT_GT(confirmed, 0) << "the child saved nothing before it was killed";

        LogCapture log;
        PreferenceStore restarted(file_);
        ASSERT_FALSE(restarted.damagedCopy()) << "the file was torn";
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        // The kill may land between a finished save and its report, never before a reported one.
        const int generation = restarted.GetInt("Generation", -1);
        EXPECT_GE(generation, confirmed);
        EXPECT_LE(generation, confirmed + 1);
        ExpectGeneration(restarted, generation);
    }
}

}  // namespace
