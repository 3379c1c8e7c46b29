/*
 * Checks how remote config JSON becomes a script of values, service settings and timed changes,
 * first from text and then from files on disk. Three of the tests walk a table, and a row's own
 * log capture keeps its warning count apart from its neighbours'. Bad input is expected to cost
 * only the part it spoils, with a warning to say so: a value, a setting, a change or, when the
 * text as a whole can't be used, everything.
 */
#include "sdk/backend/remote_config_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log.h"
#include "support/temp_folder.h"

namespace {

using backend_sdk::FetchFailureReason;
using engine::LogLevel;
using local_backend::ParseRemoteConfig;
using local_backend::RemoteConfigScript;
using local_backend::RemoteValues;

struct FileCase {
    const char* label;
    std::string text;
    RemoteValues values;  // what the server holds from the start
    // Compared exactly, so one warning too many fails the row just as a missing one does.
    int warnings;
    // Has to occur in all of the row's warnings, since its count is compared with `warnings`: the
    // row with a null, a list and an object expects it three times.
    const char* warning = "";  // a fragment of a warning, when there are any
};

// Values of every kind stored as the service stores text; anything else left out with one
// warning each; a file that is not a JSON object counts as no values.
TEST(RemoteConfigFile, ValuesAreStoredAsTextAndWhatIsNotAValueIsLeftOutWithAWarning) {
    // The limits are met from just outside: a key of 257 characters against 256, a value of 65537
    // bytes against 65536. The 100 nested brackets are well-formed JSON, so "not read (" there
    // shows the depth being refused, ahead of the root not being an object.
    const FileCase cases[] = {
        {"every kind",
         R"({"s": "5,30", "n": 3, "d": 2.5, "big": 1e300, "b": true, "e": ""})",
         {{"s", "5,30"}, {"n", "3"}, {"d", "2.5"}, {"big", "1e+300"}, {"b", "true"}, {"e", ""}},
         0},
        {"no values", "{}", {}, 0},
        {"not a value",
         R"({"null": null, "list": [1], "object": {"a": 1}, "ok": 1})",
         {{"ok", "1"}},
         3,
         "a value must be a text, a number or a boolean"},
        {"an empty key", R"({"": 1, "ok": 2})", {{"ok", "2"}}, 1, "a key must have 1 to 256"},
        {"a key too long", "{\"" + std::string(257, 'k') + "\": 1}", {}, 1, "a key must"},
        {"a value too long",
         "{\"long\": \"" + std::string(64 * 1024 + 1, 'v') + "\"}",
         {},
         1,
         "longer than 65536 bytes"},
        {"not JSON", "IntAdTimes = 5", {}, 1, "not read ("},
        {"cut short", R"({"IntAdTimes": "5,3)", {}, 1, "not read ("},
        {"a list", R"([{"IntAdTimes": "5,30"}])", {}, 1, "must be a JSON object"},
        {"a number", "12", {}, 1, "must be a JSON object"},
        {"empty", "", {}, 1, "not read ("},
        {"nested too deep", std::string(100, '[') + std::string(100, ']'), {}, 1, "not read ("},
        {"the last of a key given twice", R"({"k": 1, "k": 2})", {{"k", "2"}}, 0},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.label);
        engine::LogCapture log;
        const RemoteConfigScript script = ParseRemoteConfig(c.text, "F.json");
        EXPECT_EQ(script.values, c.values);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings);
        if (c.warnings > 0) {
            EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), c.warnings);
            EXPECT_EQ(log.Count(LogLevel::Warning, "remote config F.json: "), c.warnings);
        }
        EXPECT_EQ(script.failFirst, 0);
        EXPECT_TRUE(script.changes.empty());
    }
}

// A `$service` section and the settings expected from it. Where the section omits a setting or
// gives a bad one, the row holds the default: 0.5 s, no failures, Error, 60 s.
struct ServiceCase {
    const char* label;
    const char* service;
    double fetchSeconds;
    int failFirst;
    FetchFailureReason failWith;
    double throttleSeconds;
    int warnings;
};

TEST(RemoteConfigFile, TheServiceSectionScriptsTheServiceAndABadSettingKeepsItsDefault) {
    constexpr auto kError = FetchFailureReason::Error;
    // A bad setting costs only itself: with "boom" as failWith, failFirst still becomes 1 while
    // the kind stays Error. Three settings out of range give three warnings.
    const ServiceCase cases[] = {
        {"none", "", 0.5, 0, kError, 60, 0},
        {"all set",
         R"("$service": {"fetchSeconds": 2, "failFirst": 3, "failWith": "throttled",
            "throttleSeconds": 120})",
         2, 3, FetchFailureReason::Throttled, 120, 0},
        {"other failures", R"("$service": {"failFirst": 1, "failWith": "other"})", 0.5, 1,
         FetchFailureReason::Invalid, 60, 0},
        {"out of range",
         R"("$service": {"fetchSeconds": -1, "failFirst": 1e12, "throttleSeconds": 1e7})", 0.5, 0,
         kError, 60, 3},
        {"not numbers", R"("$service": {"fetchSeconds": "2", "failFirst": 2.5})", 0.5, 0, kError,
         60, 2},
        {"an unknown failure", R"("$service": {"failFirst": 1, "failWith": "boom"})", 0.5, 1,
         kError, 60, 1},
        {"not an object", R"("$service": 5)", 0.5, 0, kError, 60, 1},
    };
    for (const ServiceCase& c : cases) {
        SCOPED_TRACE(c.label);
        engine::LogCapture log;
        // The comma goes in only with a section: an empty one gives {"k": "v"}, where a trailing
        // comma would make the text invalid JSON and lose k as well.
        const std::string text =
            std::string(R"({"k": "v")") + (*c.service ? ", " : "") + c.service + "}";
        const RemoteConfigScript script = ParseRemoteConfig(text, "F.json");
        // The outer parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(script.values, (RemoteValues{{"k", "v"}})) << "the section is no value";
        EXPECT_EQ(script.fetchSeconds, c.fetchSeconds);
        EXPECT_EQ(script.failFirst, c.failFirst);
        EXPECT_EQ(script.failWith, c.failWith);
        EXPECT_EQ(script.throttleSeconds, c.throttleSeconds);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings);
    }
}

TEST(RemoteConfigFile, ChangesTakeEffectFromTheirMomentInTheOrderOfTheirMoments) {
    engine::LogCapture log;
    // The change at 60 s is listed before the one at 30 s, so list order and time order differ.
    // The last three are dropped: a negative moment, values that are not an object, and no moment
    // at all.
    const RemoteConfigScript script = ParseRemoteConfig(R"({
        "a": 1, "b": "x",
        "$service": {"changes": [
            {"at": 60, "values": {"a": 3}},
            {"at": 30, "values": {"a": 2, "c": true}},
            {"at": -1, "values": {"a": 9}},
            {"at": 10, "values": [1]},
            {"values": {"a": 9}}
        ]}})",
                                                        "F.json");
    EXPECT_EQ(log.Count(LogLevel::Warning, "the change is left out"), 3);
    ASSERT_EQ(script.changes.size(), 2u);
    EXPECT_EQ(script.ValuesAt(0), (RemoteValues{{"a", "1"}, {"b", "x"}}));
    EXPECT_EQ(script.ValuesAt(29.9), (RemoteValues{{"a", "1"}, {"b", "x"}}));
    // The moment itself counts: 30 has the change, 29.9 has not. A change lays its values over the
    // earlier ones, so b stays x, and c outlasts the change at 60, which names only a.
    EXPECT_EQ(script.ValuesAt(30), (RemoteValues{{"a", "2"}, {"b", "x"}, {"c", "true"}}));
    EXPECT_EQ(script.ValuesAt(1e6), (RemoteValues{{"a", "3"}, {"b", "x"}, {"c", "true"}}));
}

TEST(RemoteConfigFile, AFileThatCannotBeReadOrIsTooLargeIsNoRemoteValues) {
    testing_support::TempFolder folder;
    // The stream is a temporary, so the file is flushed and closed before the path is returned.
    const auto write = [&](const char* name, const std::string& text) {
        std::ofstream(folder.path() / name, std::ios::binary) << text;
        return folder.path() / name;
    };
    const auto good = write("good.json", R"({"IntAdTimes": "5,30"})");
    // The wrapping adds 9 bytes to a value as long as the whole limit, which puts the file just
    // over it.
    const auto large =
        write("large.json",
              "{\"k\": \"" + std::string(local_backend::kMaxRemoteConfigBytes, 'v') + "\"}");
    std::filesystem::create_directory(folder.path() / "folder.json");
    struct Case {
        std::filesystem::path file;
        RemoteValues values;
        // Null for a file that is read without a warning; the loop then expects a count of 0 and
        // skips the text checks.
        const char* warning;
    } cases[] = {
        {good, {{"IntAdTimes", "5,30"}}, nullptr},
        {large, {}, "longer than 1048576 bytes"},
        {folder.path() / "missing.json", {}, "can't be read"},
        {folder.path() / "folder.json", {}, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        engine::LogCapture log;
        EXPECT_EQ(local_backend::ReadRemoteConfigFile(c.file).values, c.values);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warning ? 1 : 0);
        if (c.warning) {
            EXPECT_TRUE(log.Contains(c.warning));
            EXPECT_TRUE(log.Contains("no remote values"));
        }
    }
}

}  // namespace
