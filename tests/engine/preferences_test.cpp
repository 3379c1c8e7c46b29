#include "engine/preferences.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/data_file.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::PreferenceStore;
using testing_support::ReadFile;

// Gives each test its own folder and store path, so files planted or left by one test cannot be
// seen by another. The store itself is built in the test body, because many tests must place files
// before its constructor runs.
class PreferencesTest : public ::testing::Test {
  protected:
    void WriteFile(const fs::path& path, const std::string& text) const {
        // Binary mode keeps the bytes exactly as given, which the tests with invalid UTF-8 and the
        // byte-for-byte comparison of damaged copies rely on.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }

    // concat adds no path separator, so ".tmp" gives "prefs.json.tmp" beside the store, not a file
    // inside a folder. It works on a copy, which leaves file_ unchanged.
    fs::path WithSuffix(const std::string& suffix) const { return fs::path(file_).concat(suffix); }
    // The temporary files of saves beside the store, whatever their form.
    std::vector<fs::path> Temporaries() const {
        std::vector<fs::path> found;
        // With an error code the iterator starts at its end when the folder cannot be opened, so
        // the result is then an empty list.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder_.path(), error)) {
            if (entry.path().filename().string().starts_with("prefs.json.tmp")) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    testing_support::TempFolder folder_;
    // Built from folder_, which must therefore stay declared above it: members are initialised in
    // order of declaration.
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

    // No conversion takes place between types: the int 3 read as a float gives the fallback -1,
    // not 3.0. A different fallback from the stored value is what makes the two outcomes
    // distinguishable.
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

    // Storing the value already held, or deleting a key that is not there, changes nothing on
    // disk, so neither may mark the store dirty and cause a needless write.
    store.SetInt("a", 1);
    store.DeleteKey("absent");
    EXPECT_FALSE(store.IsDirty());
    store.DeleteKey("a");
    EXPECT_TRUE(store.IsDirty());
}

TEST_F(PreferencesTest, ValuesSurviveARestartExactly) {
    // Values that tend to get lost in text: negative zero, the smallest subnormal, the neighbour
    // of 1, and the infinities and NaN, for which JSON has no number. The literal 16777217 is 2^24
    // + 1 and is already rounded to 16777216 as a float, so that is the value that must return.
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
        // The inner scope ends this store before the next one opens the file, so what is read back
        // can only have come from disk.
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
        // Bits are compared because == would call a returned NaN wrong and would accept 0.0 in
        // place of -0.0. The fallback 7 is in none of the lists, so a lost key fails as well.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(restarted.GetFloat("f" + std::to_string(i), 7.0f)),
                  std::bit_cast<std::uint32_t>(floats[i]));
    }
    for (std::size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(restarted.GetInt("i" + std::to_string(i), 7), ints[i]);
    for (std::size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(restarted.GetString("t" + std::to_string(i), "?"), texts[i]);
}

TEST_F(PreferencesTest, KeysAndNansTheFileCannotCarryAreStoredAsTheyWillLoad) {
    const std::string badKey = "Gun\xff";
    const float signalling = std::bit_cast<float>(0xFF800001u);  // a negative NaN with a payload
    // The one NaN pattern expected after storing, whatever sign and payload went in. It is checked
    // both before the save and after the reload, so a running game and a restarted one see the
    // same bits.
    const std::uint32_t quiet =
        std::bit_cast<std::uint32_t>(std::numeric_limits<float>::quiet_NaN());
    LogCapture log;
    PreferenceStore store(file_);
    store.SetInt(badKey, 3);
    store.SetFloat("Volume", signalling);
    EXPECT_EQ(log.Count(LogLevel::Warning, "not valid UTF-8"), 1);
    EXPECT_EQ(store.GetInt(badKey), 3) << "every call maps the key alike";
    EXPECT_TRUE(store.HasKey(badKey));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat("Volume")), quiet);
    ASSERT_TRUE(store.Save());

    PreferenceStore restarted(file_);
    EXPECT_FALSE(restarted.damagedCopy());
    EXPECT_EQ(restarted.GetInt(badKey), 3);
    // These three bytes are the UTF-8 form of U+FFFD, which replaces the single invalid byte. Two
    // different key strings thus reach one entry, and the size of 2 below confirms that no second
    // entry was made.
    EXPECT_EQ(restarted.GetInt("Gun\xef\xbf\xbd"), 3) << "stored with U+FFFD in place";
    EXPECT_EQ(std::bit_cast<std::uint32_t>(restarted.GetFloat("Volume")), quiet);
    EXPECT_EQ(restarted.values().size(), 2u);
    restarted.DeleteKey(badKey);
    EXPECT_FALSE(restarted.HasKey(badKey));
}

TEST_F(PreferencesTest, FileIsPrettyJsonKeyedByPreference) {
    PreferenceStore store(file_);
    store.SetInt("CompletedLevel", 3);
    store.SetFloat("SoundValue", 0.1f);
    store.SetString("Name", "x");
    ASSERT_TRUE(store.Save());

    const std::string text = ReadFile(file_);
    // Comparing parsed documents ignores key order and spacing, so the layout needs the text
    // searches below. The numbers count here too: a float widened to 0.10000000149011612 would not
    // equal 0.1.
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
    // 3.4028235e38 is, as a double, slightly above FLT_MAX but rounds to it as a float, so a plain
    // comparison with FLT_MAX would wrongly refuse it. A whole number without a decimal point is
    // accepted for a float entry.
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
    // Nesting 100000 levels deep could exhaust the stack of a parser that calls itself for each
    // level. It must end as an ordinary damaged file, both under a key and as the whole document.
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
        // Only the start of the text is shown on a failure, since the nested cases run to 200000
        // characters.
        SCOPED_TRACE(text.substr(0, 60));
        WriteFile(file_, text);
        LogCapture log;
        PreferenceStore store(file_);

        const fs::path copy = WithSuffix(".damaged");
        // The asserted name is the same in each round because the copy is removed at the end of
        // the loop body. With an earlier copy still in place the store would pick a numbered name
        // instead.
        ASSERT_EQ(store.damagedCopy(), copy);
        EXPECT_FALSE(store.HasKey("a"));
        // The damaged file is moved, not copied: the original path is free afterwards and the
        // bytes are found unchanged under the new name.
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
    // Had the padded text been parsed, the key would be there with the value 1, so its absence
    // shows that the size check comes first.
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(log.Count(LogLevel::Error, "larger than"), 1);
}

TEST_F(PreferencesTest, LaterDamagedCopiesDoNotReplaceEarlierOnes) {
    WriteFile(WithSuffix(".damaged"), "first");
    WriteFile(WithSuffix(".damaged-2"), "second");
    WriteFile(file_, "third");
    LogCapture log;
    PreferenceStore store(file_);
    // The plain name and "-2" are taken, so the third copy gets "-3". Numbering starts at 2
    // because the first copy carries no number.
    EXPECT_EQ(store.damagedCopy(), WithSuffix(".damaged-3"));
    EXPECT_EQ(ReadFile(WithSuffix(".damaged")), "first");
    EXPECT_EQ(ReadFile(WithSuffix(".damaged-2")), "second");
    EXPECT_EQ(ReadFile(WithSuffix(".damaged-3")), "third");

    // The game goes on: the next save writes a sound file and leaves the copies alone.
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
    // The temporary store loads from disk, so this tests the written file and not the values that
    // store still holds in memory.
    EXPECT_EQ(PreferenceStore(file_).GetInt("a"), 1);
    EXPECT_EQ(ReadFile(WithSuffix(".damaged-3")), "third");
}

// While it lives, writing a file past `bytes` fails (EFBIG), whoever runs the test: a full disk
// as far as the store can tell.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // By default SIGXFSZ ends the process. It is ignored before the limit is lowered, so that
        // an oversized write returns an error to the store instead of killing the test run.
        previous_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Only the soft limit is lowered. An unprivileged process may raise that again up to the
        // hard limit, which the destructor needs in order to restore it.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the constructor in reverse: the limit is lifted before the old signal handler
    // returns, so there is no moment when a write could meet the limit with the default action in
    // force.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, previous_);
    }
    // A copy would restore the limit when it died, while the original was still meant to hold it.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

TEST_F(PreferencesTest, FailedSaveLeavesThePreviousFileAndStaysDirty) {
    PreferenceStore store(file_);
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
    const std::string saved = ReadFile(file_);

    store.SetInt("a", 2);
    {
        LogCapture log;
        // Eight bytes are fewer than even one entry takes, so the save must fail. The limit covers
        // the whole process, hence the narrow scope, which ends before the retry below.
        const FileSizeLimit full(8);
        const engine::Status failed = store.Save();
        ASSERT_FALSE(failed);
        EXPECT_NE(failed.error().find(file_.string()), std::string::npos) << failed.error();
        EXPECT_EQ(log.Count(LogLevel::Error, file_.string()), 1);
    }
    // The dirty mark must outlast the failure, because Save writes nothing for a store without
    // changes and the retry at the end would otherwise lose the value 2.
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(ReadFile(file_), saved);
    EXPECT_TRUE(Temporaries().empty()) << "the failed save cleans up after itself";
    EXPECT_EQ(PreferenceStore(file_).GetInt("a"), 1);

    EXPECT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(file_).GetInt("a"), 2);
}

TEST_F(PreferencesTest, LeftoverTemporariesNeverBlockASaveAndOnlyUnusedOnesOfOursAreRemoved) {
    // The process id is part of the planted names, so the store under test meets leftovers that
    // look like its own earlier saves.
    const std::string pid = std::to_string(::getpid());
    // Left by saves that died: the one name earlier versions used for every save, and this
    // version's names, two of them with this very process's id (a process of the same id died).
    const std::vector<fs::path> leftovers = {WithSuffix(".tmp"), WithSuffix(".tmp-7-1"),
                                             WithSuffix(".tmp-" + pid + "-1"),
                                             WithSuffix(".tmp-" + pid + "-2")};
    for (const auto& path : leftovers) WriteFile(path, "{\"half");
    // Not ours, or not a file: left alone.
    const std::vector<fs::path> others = {WithSuffix(".tmp-notes"), WithSuffix(".tmp-7-x"),
                                          WithSuffix(".tmp-7"), folder_.path() / "a.json.tmp-7-1"};
    for (const auto& path : others) WriteFile(path, "{}");
    // The name fits the pattern but belongs to a folder with something in it, which the clearing
    // must not touch.
    fs::create_directories(WithSuffix(".tmp-8-1") / "inside");
    // One that a live save is writing, which holds it locked.
    const fs::path writing = WithSuffix(".tmp-9-1");
    WriteFile(writing, "{");
    // flock belongs to the open file, not to the process, so a lock taken through this descriptor
    // also conflicts with one tried by the store through its own descriptor. That lets one process
    // play both the live writer and the restarted game.
    const int writer = ::open(writing.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);

    LogCapture log;
    PreferenceStore store(file_);
    // These checks come straight after construction, so the clearing is the constructor's work and
    // does not wait for a save.
    for (const auto& path : leftovers) EXPECT_FALSE(fs::exists(path)) << path;
    for (const auto& path : others) EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_TRUE(fs::exists(WithSuffix(".tmp-8-1") / "inside"));
    EXPECT_TRUE(fs::exists(writing)) << "a save still writing keeps its file";
    EXPECT_EQ(log.Count(LogLevel::Info, "Removed 4 temporary files"), 1);

    // Names taken since (the fixed one as a folder, which once stopped every save, and this
    // process's next ones) are passed over.
    fs::create_directories(WithSuffix(".tmp") / "inside");
    // Five names in a row are blocked by folders, which a save can neither open for writing nor
    // treat as stale files. It has to go on to another name rather than give up.
    for (int n = 1; n <= 5; ++n)
        fs::create_directories(WithSuffix(".tmp-" + pid + "-" + std::to_string(n)));
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(file_).GetInt("a"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    ::close(writer);
}

// Saves trade names with the spare beside the store, which then holds the save before.
TEST_F(PreferencesTest, EachSaveTradesPlacesWithTheSpareWhichKeepsTheSaveBefore) {
    const fs::path spare = WithSuffix(".spare");
    PreferenceStore store(file_);
    for (int generation = 1; generation <= 3; ++generation) {
        store.SetInt("Generation", generation);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(PreferenceStore(file_).GetInt("Generation"), generation);
        if (generation > 1) {
            EXPECT_EQ(PreferenceStore(spare).GetInt("Generation"), generation - 1);
        }
    }
    EXPECT_TRUE(Temporaries().empty());
}

// Whatever stands under the spare's name that is not a plain file of the store's own is left as
// it is, and the save is made through a temporary instead; so it is while another save holds
// the spare, without waiting for it.
TEST_F(PreferencesTest, ASpareThatCantBeHadIsLeftAloneAndTheSaveStillLands) {
    const fs::path spare = WithSuffix(".spare");
    const fs::path elsewhere = folder_.path() / "elsewhere.txt";
    struct Case {
        const char* what;
        std::function<void()> plant;
        std::function<void()> expectUntouched;
    };
    const auto elsewhereHolds = [&] { EXPECT_EQ(ReadFile(elsewhere), "keep me"); };
    int held = -1;
    const Case cases[] = {
        {"a link to another file", [&] { fs::create_symlink(elsewhere, spare); }, elsewhereHolds},
        {"a second name of another file", [&] { fs::create_hard_link(elsewhere, spare); },
         elsewhereHolds},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(spare.c_str(), 0644), 0); },
         [&] { EXPECT_TRUE(fs::is_fifo(spare)); }},
        {"a folder", [&] { fs::create_directory(spare); },
         [&] { EXPECT_TRUE(fs::is_directory(spare)); }},
        {"a spare another save holds",
         [&] {
             WriteFile(spare, "being written");
             held = ::open(spare.c_str(), O_RDONLY | O_CLOEXEC);
             ASSERT_EQ(::flock(held, LOCK_EX), 0);
         },
         [&] {
             EXPECT_EQ(ReadFile(spare), "being written");
             ::close(held);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        fs::remove_all(spare, ignored);
        fs::remove(file_, ignored);
        WriteFile(elsewhere, "keep me");
        c.plant();
        PreferenceStore store(file_);
        store.SetString("Name", c.what);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(PreferenceStore(file_).GetString("Name"), c.what);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file_)));
        EXPECT_TRUE(Temporaries().empty());
        c.expectUntouched();
    }
}

TEST_F(PreferencesTest, SaveCreatesTheFolder) {
    // Neither "data" nor "files" exists yet, so more than one level has to be created on the way
    // to the file.
    const fs::path nested = folder_.path() / "data" / "files" / "prefs.json";
    PreferenceStore store(nested);
    store.SetString("Name", "x");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(nested).GetString("Name"), "x");
}

// Also serves as a lower bound for a complete file: the padding alone takes this many bytes, so a
// smaller store file must be partly written.
constexpr std::size_t kPaddingBytes = 32 * 1024;

// What save number `generation` of writer `writer` holds; every key tells both, so a file that
// mixes two saves, or lost one, shows.
void WriteGeneration(PreferenceStore& store, int generation, int writer = 1) {
    store.SetInt("Writer", writer);
    store.SetInt("Generation", generation);
    store.SetFloat("Quarter", static_cast<float>(generation) + 0.25f);
    store.SetString("Name", "save-" + std::to_string(writer) + "-" + std::to_string(generation));
    // Large enough that a kill often lands in the middle of writing it.
    store.SetString("Padding",
                    std::string(kPaddingBytes, static_cast<char>('a' + generation % 26)));
}

void ExpectGeneration(const PreferenceStore& store, int generation, int writer = 1) {
    // Generation itself is not checked, because callers read it from the file and pass it in. The
    // other keys must then agree with it.
    EXPECT_EQ(store.GetInt("Writer"), writer);
    EXPECT_EQ(store.GetFloat("Quarter"), static_cast<float>(generation) + 0.25f);
    EXPECT_EQ(store.GetString("Name"),
              "save-" + std::to_string(writer) + "-" + std::to_string(generation));
    EXPECT_EQ(store.GetString("Padding"),
              std::string(kPaddingBytes, static_cast<char>('a' + generation % 26)));
}

// A child process that saves generation after generation to `file` until it is killed, and
// reports each finished save through a pipe. It exits by itself only when a save fails. Its
// writes wait for the disk unless `synced` is false, as in a scratch data folder.
class SavingChild {
  public:
    SavingChild(const fs::path& file, int writer, bool synced = true) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            engine::SetSyncedWrites(synced);
            PreferenceStore store(file);
            for (int generation = 1;; ++generation) {
                WriteGeneration(store, generation, writer);
                if (!store.Save()) ::_exit(2);
                if (::write(fds[1], &generation, sizeof generation) != sizeof generation) {
                    ::_exit(3);
                }
            }
        }
        ::close(fds[1]);
        reports_ = fds[0];
    }
    ~SavingChild() {
        if (pid_ > 0 && !reaped_) Kill();
        if (reports_ >= 0) ::close(reports_);
    }
    SavingChild(const SavingChild&) = delete;
    SavingChild& operator=(const SavingChild&) = delete;

    bool started() const { return pid_ > 0 && reports_ >= 0; }
    // The last generation the child reported as saved.
    int confirmed() const { return confirmed_; }
    // True once the pipe has ended or failed, so reports still waiting in it are read before this
    // turns true.
    bool gone() const { return gone_; }

    // Reads the reports that have come, waiting up to `timeoutMs` (-1: for ever) for one, so
    // that the child never blocks on a full pipe.
    void Read(int timeoutMs) {
        pollfd waiting{reports_, POLLIN, 0};
        if (gone_ || ::poll(&waiting, 1, timeoutMs) <= 0) return;
        int reports[256];
        const ssize_t got = ::read(reports_, reports, sizeof reports);
        // On an error got is -1, and the signed division below gives -1 / 4 = 0, so no report is
        // taken. Without the cast the value would turn into a huge unsigned count. With 12 bytes
        // there are three reports, and the last one stands.
        if (got <= 0) gone_ = true;
        // Reports are written whole, and a pipe keeps writes that small whole.
        for (ssize_t i = 0; i < got / static_cast<ssize_t>(sizeof(int)); ++i)
            confirmed_ = reports[i];
    }
    // Waits up to `limit` for a first report.
    void AwaitFirstSave(std::chrono::milliseconds limit) {
        // Generations start at 1, so confirmed_ at 0 means that nothing has been reported. Reading
        // in short waits of 10 ms lets the deadline be noticed.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (confirmed_ == 0 && !gone_ && std::chrono::steady_clock::now() < deadline) Read(10);
    }
    // Kills the child and reads its last reports; returns its wait status.
    int Kill() {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // Set as soon as waitpid has collected the child. The reading that follows ends by itself,
        // because the child's death closed the writing end: buffered reports come first, then the
        // end of the pipe.
        reaped_ = true;
        while (!gone_) Read(-1);
        return status;
    }

  private:
    pid_t pid_ = -1;
    int reports_ = -1;
    int confirmed_ = 0;
    bool gone_ = false;
    bool reaped_ = false;
};

// Also when the writes don't wait for the disk: a kill leaves the page cache to the system, so
// the file is whole all the same.
TEST_F(PreferencesTest, SaveKilledMidwayLeavesTheLastCompleteSave) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);

    for (int round = 0; round < 6; ++round) {
        const bool synced = round % 2 == 0;
        SCOPED_TRACE(testing::Message() << "round " << round << (synced ? "" : ", scratch"));
        {
            PreferenceStore store(file_);
            WriteGeneration(store, 0);
            ASSERT_TRUE(store.Save());
        }
        SavingChild child(file_, 1, synced);
        ASSERT_TRUE(child.started());
        child.AwaitFirstSave(std::chrono::seconds(2));
        using Steady = std::chrono::steady_clock;
        const auto killAt =
            Steady::now() +
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random));
        while (!child.gone() && Steady::now() < killAt) child.Read(1);
        // Writing is a small part of each round of the child's loop, so strike while a save is
        // visibly under way (a temporary file beside the store, or the store itself part
        // written), giving up on that after a while.
        auto saving = [&] {
            std::error_code error;
            const auto size = fs::file_size(file_, error);
            return !Temporaries().empty() || (!error && size < kPaddingBytes);
        };
        const auto giveUpAt = Steady::now() + std::chrono::milliseconds(100);
        while (!child.gone() && !saving() && Steady::now() < giveUpAt) child.Read(0);
        const int status = child.Kill();

        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself: " << status;
        ASSERT_GT(child.confirmed(), 0) << "the child saved nothing before it was killed";

        LogCapture log;
        PreferenceStore restarted(file_);
        ASSERT_FALSE(restarted.damagedCopy()) << "the file was torn";
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        // The kill may land between a finished save and its report, never before a reported one.
        const int generation = restarted.GetInt("Generation", -1);
        EXPECT_GE(generation, child.confirmed());
        EXPECT_LE(generation, child.confirmed() + 1);
        ExpectGeneration(restarted, generation);
    }
}

TEST_F(PreferencesTest, TwoProcessesSavingToOneFileLeaveOneWholeSaveWhenKilled) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        // The two children differ only in the writer number stored with each save, which later
        // tells whose save ended up in the file.
        SavingChild first(file_, 1), second(file_, 2);
        ASSERT_TRUE(first.started() && second.started());
        first.AwaitFirstSave(std::chrono::seconds(2));
        second.AwaitFirstSave(std::chrono::seconds(2));
        // Both save for a while side by side, then die a moment apart.
        using Steady = std::chrono::steady_clock;
        const auto killAt =
            Steady::now() +
            std::chrono::microseconds(std::uniform_int_distribution<int>(5000, 40000)(random));
        // The first read returns at once and the second waits up to 1 ms, so both pipes are
        // drained without the loop spinning.
        while (Steady::now() < killAt) {
            first.Read(0);
            second.Read(1);
        }
        const int firstStatus = first.Kill();
        // Gives the second child up to 3 ms alone, so the last save in place may have been made
        // after the first one died.
        second.Read(std::uniform_int_distribution<int>(0, 3)(random));
        const int secondStatus = second.Kill();

        ASSERT_TRUE(WIFSIGNALED(firstStatus)) << "a save failed: " << firstStatus;
        ASSERT_TRUE(WIFSIGNALED(secondStatus)) << "a save failed: " << secondStatus;
        ASSERT_GT(first.confirmed(), 0);
        ASSERT_GT(second.confirmed(), 0);

        LogCapture log;
        PreferenceStore restarted(file_);
        ASSERT_FALSE(restarted.damagedCopy()) << "the file was torn";
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        // The last save renamed into place, whoever made it, and no older one of that writer's.
        const int writer = restarted.GetInt("Writer");
        ASSERT_TRUE(writer == 1 || writer == 2) << writer;
        // The writers count separately, so only the count of the one found in the file gives a
        // bound. With 40 confirmed by the first and 37 by the second, a file from writer 2 must
        // hold 37 or 38.
        const int confirmed = writer == 1 ? first.confirmed() : second.confirmed();
        const int generation = restarted.GetInt("Generation", -1);
        EXPECT_GE(generation, confirmed);
        EXPECT_LE(generation, confirmed + 1);
        ExpectGeneration(restarted, generation, writer);
        EXPECT_TRUE(Temporaries().empty()) << "what the kills left was cleared at the restart";
    }
}

TEST_F(PreferencesTest, ASaveRequestIsTakenOnceAndOnlyRealWritesCount) {
    PreferenceStore store(file_);
    EXPECT_FALSE(store.TakeSaveRequest());
    // Requests are a flag, not a count: two of them are answered by one successful take, and the
    // next take finds nothing.
    store.RequestSave();
    store.RequestSave();
    EXPECT_TRUE(store.TakeSaveRequest());
    EXPECT_FALSE(store.TakeSaveRequest());

    // Save reports success when there is nothing to write, so success alone does not show that the
    // file was touched. writes() does.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.writes(), 0u) << "nothing to write";
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.writes(), 1u);
}

TEST(RuntimePreferences, RequestsOfAFrameMakeOneWriteAtItsEnd) {
    testing_support::EngineHarness harness;
    // A reference to the runtime's own store, so its write counter can be watched from outside
    // while the callback changes the values.
    auto& store = harness.runtime().preferences();
    harness.Record("Saver").On(testing_support::Callback::Frame, [&](auto&) {
        store.SetInt("Coins", store.GetInt("Coins") + 10);
        store.RequestSave();
        store.RequestSave();
    });
    harness.Frame();
    EXPECT_EQ(store.writes(), 1u);
    // A second store on the same file proves that the frame's end wrote to disk, with the runtime
    // still up and no shutdown done.
    EXPECT_EQ(PreferenceStore(store.file()).GetInt("Coins"), 10) << "on disk before any quit";
    harness.Frame();
    EXPECT_EQ(store.writes(), 2u);
    EXPECT_EQ(PreferenceStore(store.file()).GetInt("Coins"), 20);
}

TEST(RuntimePreferences, ShutdownSaysWhenTheProgressCouldNotBeSaved) {
    struct Case {
        const char* what;
        bool changed, saved;
    };
    // The folder is blocked in both cases, so the difference lies in the change alone: a clean
    // store has nothing to write and shuts down successfully, a changed one must report the
    // failure.
    for (const Case c : {Case{"nothing to save", false, true}, Case{"a change", true, false}}) {
        SCOPED_TRACE(c.what);
        testing_support::TempFolder folder;
        // A file where the data folder should be stops every save, whoever runs the test.
        const fs::path notAFolder = folder.path() / "data";
        // The stream is a temporary that closes at the end of the statement, so the file is in
        // place before the runtime starts.
        std::ofstream(notAFolder) << "in the way";
        engine::VirtualClock clock;
        engine::RuntimeOptions options;
        options.app.dataFolder = notAFolder;
        LogCapture log;
        engine::Runtime runtime(clock, options);
        if (c.changed) runtime.preferences().SetInt("Coins", 10);
        const engine::Status first = runtime.Shutdown();
        EXPECT_EQ(first.ok(), c.saved);
        if (!c.saved) {
            EXPECT_NE(first.error().find(notAFolder.string()), std::string::npos) << first.error();
        }
        // The outcome of the first shutdown has to be kept, so that a later caller still learns
        // that the progress was lost.
        EXPECT_EQ(runtime.Shutdown().error(), first.error()) << "a second call answers the same";
    }
}

}  // namespace
