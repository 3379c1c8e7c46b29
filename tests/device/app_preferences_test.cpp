// The Android side's preference store: what it keeps across a restart (its own file in the data
// folder, apart from the engine's), what a damaged file leaves, and an Android side that fails.
#include "device/app_preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "device/device_run.h"

namespace {

using Halvane::AppPreferences;
using testing_support::DeviceRun;

// The path depends on the run's data folder, which is how a test can damage the file or look for
// it directly.
std::filesystem::path StoreFile(const DeviceRun& run) {
    return run.dataFolder() / desktop_android::kAppPreferencesFile;
}

TEST(AppPreferencesTest, SavedValuesSurviveARestartAndUnsavedOnesDoNot) {
    DeviceRun run;
    AppPreferences::SetString("name", "hunter");
    AppPreferences::SetInt("count", -7);
    AppPreferences::SetFloat("ratio", 0.25f);
    AppPreferences::SetInt("gone", 1);
    AppPreferences::DeleteKey("gone");
    AppPreferences::Save();
    // Set after the save, so it is readable in this run but must be missing from the file the next
    // one reads.
    AppPreferences::SetInt("unsaved", 3);
    EXPECT_EQ(AppPreferences::GetInt("unsaved"), 3);

    run.Restart();
    // Installing again builds new Android classes on the same folder, so the values below can only
    // come from the file.
    run.Install("{}");
    EXPECT_EQ(AppPreferences::GetString("name"), "hunter");
    EXPECT_EQ(AppPreferences::GetInt("count"), -7);
    EXPECT_EQ(AppPreferences::GetFloat("ratio"), 0.25f);
    EXPECT_FALSE(AppPreferences::HasKey("gone"));
    EXPECT_FALSE(AppPreferences::HasKey("unsaved"));
    EXPECT_EQ(AppPreferences::GetString("missing", "fallback"), "fallback");
    // A stored value of another type counts as missing: the caller's default 9 comes back, not a
    // converted number.
    EXPECT_EQ(AppPreferences::GetInt("name", 9), 9) << "a text read as a number";
    // Kept apart from the engine's store.
    EXPECT_FALSE(run.runtime().preferences().HasKey("name"));

    // The deletion needs its own save; the new Android side below would otherwise find the old
    // values in the file.
    AppPreferences::DeleteAll();
    AppPreferences::Save();
    run.Install("{}");
    EXPECT_FALSE(AppPreferences::HasKey("name"));
}

TEST(AppPreferencesTest, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    DeviceRun run;
    std::filesystem::create_directories(run.dataFolder());
    // The text breaks off inside a key, so it is not valid JSON. The temporary stream closes at
    // the end of this statement, which puts the bytes on disk before the first read below.
    std::ofstream(StoreFile(run)) << "{\"count\": {\"type\": \"int\", \"val";
    EXPECT_EQ(AppPreferences::GetInt("count", 5), 5);
    EXPECT_TRUE(std::filesystem::exists(StoreFile(run).string() + ".damaged"));
    AppPreferences::SetInt("count", 2);
    AppPreferences::Save();
    // Reading through a new Android side shows that the store can save again after the damaged
    // file was set aside.
    run.Install("{}");
    EXPECT_EQ(AppPreferences::GetInt("count"), 2);
}

TEST(AppPreferencesTest, AFailingAndroidSideAnswersDefaultsAndKeepsNothing) {
    DeviceRun run(R"({"failing": ["com.halvane.pref.AppPreferences"]})");
    AppPreferences::SetInt("count", 4);
    AppPreferences::Save();
    EXPECT_EQ(AppPreferences::GetInt("count", 1), 1);
    EXPECT_EQ(AppPreferences::GetString("name", "x"), "x");
    EXPECT_FALSE(AppPreferences::HasKey("count"));
    EXPECT_FALSE(std::filesystem::exists(StoreFile(run)));
    // Five calls were made above, two writes and three reads, and each is expected to log at least
    // one error.
    EXPECT_GE(run.log().Count(engine::LogLevel::Error, "AppPreferences: "), 5);
}

}  // namespace
