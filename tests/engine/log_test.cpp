/*
 * Checks the process-wide engine::Log: which lines pass its switch and level filter, and what its
 * sinks receive and write. The fixture holds a LogCapture, attached for the whole test, and the
 * tests read back from it what was logged. File and stderr sinks are added by the tests that need
 * them and removed again by hand, because the log outlives the test. Text is made into one short
 * line before it reaches a capture or a sink, so both see the same form.
 */
#include "engine/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_folder.h"

namespace {

using engine::Log;
using engine::LogCapture;
using engine::LogLevel;

// The log is process-wide: each test starts from, and leaves behind, the default settings.
class LogTest : public ::testing::Test {
  protected:
    // Runs after a failed ASSERT too, so a test that stops halfway cannot leave later ones with a
    // silent or filtered log.
    void TearDown() override {
        Log::Get().SetEnabled(true);
        Log::Get().SetFilter(LogLevel::Info);
    }

    // One line per level, from the most severe to the least; the stderr test depends on this
    // order.
    static void WriteOneOfEach() {
        engine::LogError("e");
        engine::LogWarning("w");
        engine::LogInfo("i");
    }

    LogCapture capture_;
};

TEST_F(LogTest, FilterPassesLevelsAtOrBelowIt) {
    struct Case {
        LogLevel filter;
        int errors, warnings, infos;
    };
    const Case cases[] = {
        {LogLevel::Info, 1, 1, 1},
        {LogLevel::Warning, 1, 1, 0},
        {LogLevel::Error, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::LogLevelName(c.filter));
        // The capture lives across the rows; without this the second row would count two errors
        // instead of one.
        capture_.Clear();
        Log::Get().SetFilter(c.filter);
        WriteOneOfEach();
        EXPECT_EQ(capture_.Count(LogLevel::Error), c.errors);
        EXPECT_EQ(capture_.Count(LogLevel::Warning), c.warnings);
        EXPECT_EQ(capture_.Count(LogLevel::Info), c.infos);
    }
}

TEST_F(LogTest, SwitchedOffWritesNothingNotEvenErrors) {
    Log::Get().SetEnabled(false);
    EXPECT_FALSE(Log::Get().IsEnabled());
    WriteOneOfEach();
    EXPECT_TRUE(capture_.Lines().empty());

    Log::Get().SetEnabled(true);
    // The capture attached before the switch-off receives lines again without being attached anew.
    engine::LogError("back");
    EXPECT_EQ(capture_.Count(LogLevel::Error, "back"), 1);
}

TEST_F(LogTest, CaptureCountsByLevelAndFragment) {
    engine::LogWarning("file a.json is damaged");
    engine::LogError("file b.json is damaged");
    EXPECT_EQ(capture_.Count(LogLevel::Error, "damaged"), 1);
    // Level and fragment must both match: "b.json" was logged, but as an error. Contains, below,
    // looks at the text whatever its level.
    EXPECT_EQ(capture_.Count(LogLevel::Warning, "b.json"), 0);
    EXPECT_TRUE(capture_.Contains("a.json"));
    EXPECT_FALSE(capture_.Contains("c.json"));
}

TEST_F(LogTest, CaptureSeesOnlyLinesWrittenDuringItsLife) {
    engine::LogInfo("before");
    {
        // Both captures are attached now, so "during" reaches the outer one too and makes up its
        // three with "before" and "after".
        LogCapture inner;
        engine::LogInfo("during");
        ASSERT_EQ(inner.Lines().size(), 1u);
        EXPECT_EQ(inner.Lines()[0].text, "during");
    }
    engine::LogInfo("after");
    // The outer capture is still attached after the inner one detached itself.
    EXPECT_EQ(capture_.Count(LogLevel::Info), 3);
}

TEST_F(LogTest, FileSinkAppendsFormattedLines) {
    testing_support::TempFolder folder;
    const auto file = folder.path() / "logs" / "game.log";  // "logs" does not exist yet
    {
        // Open creates the missing "logs" folder itself.
        auto sink = engine::FileSink::Open(file).value();
        Log::Get().AddSink(sink);
        engine::LogError("first");
        // Flushed per line: readable while the sink is still open.
        std::ifstream early(file);
        std::string line;
        ASSERT_TRUE(std::getline(early, line));
        EXPECT_EQ(line, "[error] first");
        // Detached before the file is opened again, so that this sink does not write "second" and
        // "third" as well.
        Log::Get().RemoveSink(sink);
    }
    {
        // A second Open must add to the file and not empty it: the text read at the end still
        // begins with "first".
        auto sink = engine::FileSink::Open(file).value();
        Log::Get().AddSink(sink);
        engine::LogWarning("second");
        engine::LogInfo("third");
        Log::Get().RemoveSink(sink);
    }
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    EXPECT_EQ(all.str(), "[error] first\n[warning] second\n[info] third\n");
}

TEST_F(LogTest, AFileThatCanNotBeWrittenIsRefusedWithWhy) {
    testing_support::TempFolder folder;
    const auto target = folder.path() / "elsewhere.txt";
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // anything links to it.
    std::ofstream(target) << "kept\n";
    std::filesystem::create_symlink(target, folder.path() / "link.log");
    std::filesystem::create_directory(folder.path() / "folder.log");
    std::ofstream(folder.path() / "plain") << "a file where a folder should be";
    const struct Case {
        const char* name;
        // Only the end of the message; the fixed opening and the full path are put in front of it
        // when comparing.
        std::string error;
    } cases[] = {
        {"link.log", "it is a symbolic link, and records are never written through one"},
        {"folder.log", "it is not a regular file, and records are written only to one"},
        {"plain/game.log", "Not a directory"},
    };
    for (const Case& c : cases) {
        const auto file = folder.path() / c.name;
        EXPECT_EQ(engine::FileSink::Open(file).error(),
                  "cannot write the log to " + file.string() + ": " + c.error)
            << c.name;
    }
    EXPECT_EQ(testing_support::ReadFile(target), "kept\n") << "nothing went through the link";
}

// Text from outside reaches the log inside lines; each stays one line, and a short one.
TEST_F(LogTest, EveryLineIsWrittenOnOneLineAndCutShort) {
    // Longer than the 4096 bytes of text a line may keep; the note on the cut comes on top of
    // those and gives the full length, here 5000.
    const std::string longLine(5000, 'a');
    // "é" is two bytes: the cut falls before the character, not inside it.
    const std::string longAccented = std::string(4095, 'a') + "\xc3\xa9";
    // Both texts are std::string because one row holds a zero byte, which is why its length of 7
    // is given. The bell row splits its literal since 'd' and 'e' are hex digits and would
    // otherwise be read as part of the \x07 escape.
    const struct Case {
        std::string line;
        std::string written;
    } cases[] = {
        {"Script pressed Play", "Script pressed Play"},
        {"Script pressed Go\n[error] forged", "Script pressed Go\\n[error] forged"},
        {"tab\tcr\rbell\x07"
         "del\x7f",
         "tab\\tcr\\rbell\\x07del\\x7f"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {longLine, std::string(4096, 'a') + " [cut: 5000 bytes in all]"},
        {longAccented, std::string(4095, 'a') + " [cut: 4097 bytes in all]"},
    };
    auto sink = std::make_shared<engine::StderrSink>();
    Log::Get().AddSink(sink);
    for (const Case& c : cases) {
        capture_.Clear();
        ::testing::internal::CaptureStderr();
        engine::LogInfo(c.line);
        const std::string written = ::testing::internal::GetCapturedStderr();
        // Exactly one line even where the text held a line break, and a guard for the index below.
        ASSERT_EQ(capture_.Lines().size(), 1u);
        EXPECT_EQ(capture_.Lines()[0].text, c.written);
        EXPECT_EQ(written, "[info] " + c.written + "\n");
        // OneLine, called directly, gives the same text that the log passed on.
        EXPECT_EQ(engine::OneLine(c.line), c.written);
    }
    Log::Get().RemoveSink(sink);
}

TEST_F(LogTest, StderrSinkPrefixesTheLevel) {
    auto sink = std::make_shared<engine::StderrSink>();
    Log::Get().AddSink(sink);
    ::testing::internal::CaptureStderr();
    WriteOneOfEach();
    const std::string written = ::testing::internal::GetCapturedStderr();
    // Removed before the check, so that later tests do not print to stderr through it.
    Log::Get().RemoveSink(sink);
    EXPECT_EQ(written, "[error] e\n[warning] w\n[info] i\n");
}

}  // namespace
