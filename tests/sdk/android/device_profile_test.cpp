// Reading a device profile, which comes from outside: what it sets, how its changes are ordered
// and applied, and bad input of every kind refused with one line naming the key, or reported and
// skipped; and the machine's own figures the desktop falls back to.
#include "sdk/android/device_profile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/log.h"
#include "sdk/android/machine_figures.h"
#include "support/temp_folder.h"

namespace {

using desktop_android::DeviceFigures;
using desktop_android::ReadDeviceProfile;
using Country = std::optional<std::optional<std::string>>;

TEST(DeviceProfileTest, AProfileSetsWhatItNamesAndItsChangesApplyInTheOrderOfTheirMoments) {
    // 1125899906842624 is 2^50, the largest memory figure accepted; the next test shows that one
    // more is refused. A freeMemory of 0 and a maxMemory of 1 are valid as well.
    const auto profile = ReadDeviceProfile(R"({
        "SDK_INT": 30, "maxMemory": 1, "freeMemory": 0, "simCountryIso": null,
        "networkCountryIso": "US", "changes": [
            {"at": 120, "availMem": 9},
            {"at": 60, "availMem": 1125899906842624, "simCountryIso": "de"},
            {"at": 60, "availMem": 7}]})",
                                           "p");
    ASSERT_TRUE(profile) << profile.error();
    EXPECT_EQ(profile->figures.sdkInt, 30);
    EXPECT_EQ(profile->figures.maxMemory, 1);
    EXPECT_EQ(profile->figures.freeMemory, 0);
    // A figure the profile does not name stays empty, which is different from a 0.
    EXPECT_FALSE(profile->figures.totalMemory);
    // Country has two levels: the outer optional says whether the profile names the key, the inner
    // one is empty for a JSON null. Here the key is named and its value is null.
    EXPECT_EQ(profile->figures.simCountryIso, Country(std::optional<std::string>()));
    EXPECT_EQ(profile->figures.networkCountryIso, Country("US"));

    EXPECT_EQ(profile->At(59.99), profile->figures);
    // Two changes at one moment apply in the file's order.
    const DeviceFigures atSixty = profile->At(60);
    // At 60 the first change sets 2^50 and "de", then the second replaces only the memory with 7.
    // The SDK_INT of 30 comes from the base figures, which no change touches.
    EXPECT_EQ(atSixty.availMem, 7);
    EXPECT_EQ(atSixty.simCountryIso, Country("de"));
    EXPECT_EQ(atSixty.sdkInt, 30);
    // Long after the last moment all three changes are in force, and the one at 120, though listed
    // first, has the last word with 9.
    EXPECT_EQ(profile->At(1e9).availMem, 9);
    EXPECT_TRUE(profile->warnings.empty());
}

TEST(DeviceProfileTest, BadInputIsRefusedWithOneLineNamingTheKey) {
    struct Case {
        const char* text;
        const char* failure;  // a part of the one line
    };
    // The numbers sit just outside their ranges or would be mangled by a conversion. 4294967325 is
    // 2^32 + 29 and would turn into a plausible 29 if cut to 32 bits, so the range must be checked
    // on the full value. A null is refused for a memory figure although a country may be null.
    const Case cases[] = {
        {"", "p is not JSON"},
        {R"({"availMem": 5)", "p is not JSON"},
        {"[1, 2]", "p must be an object"},
        {"null", "p must be an object"},
        {R"({"availMem": "50"})", R"(p: "availMem" must be a whole number)"},
        {R"({"availMem": -1})", "not -1"},
        {R"({"availMem": 2.5})", "not 2.5"},
        {R"({"availMem": 1e300})", "not 1e+300"},
        {R"({"availMem": 1125899906842625})", "not 1125899906842625"},
        {R"({"maxMemory": 0})", R"("maxMemory" must be a whole number from 1)"},
        {R"({"SDK_INT": 4294967325})", R"("SDK_INT" must be a whole number from 1 to 1000)"},
        {R"({"SDK_INT": true})", "not true"},
        {R"({"simCountryIso": 840})", R"("simCountryIso" must be a text of at most 16 bytes)"},
        {R"({"localeCountry": "AAAAAAAAAAAAAAAAA"})", "not a text of 17 bytes"},
        {R"({"changes": {"at": 1}})", R"("changes" must be a list)"},
        {R"({"changes": [5]})", "p: change 0 must be an object"},
        {R"({"changes": [{"availMem": 1}]})", R"(p: change 0: "at" must be a number)"},
        {R"({"changes": [{"at": -1}]})", "not -1"},
        {R"({"changes": [{"at": 1e10}]})", "not 10000000000"},
        {R"({"changes": [{"at": 1}, {"at": 2, "totalMem": null}]})",
         R"(p: change 1: "totalMem" must be a whole number)"},
    };
    for (const Case& c : cases) {
        const auto profile = ReadDeviceProfile(c.text, "p");
        ASSERT_FALSE(profile) << c.text;
        EXPECT_NE(profile.error().find(c.failure), std::string::npos)
            << c.text << " gave: " << profile.error();
        // Holds for the JSON parser's failures as well, so that an error takes up one line
        // wherever it is printed.
        EXPECT_EQ(profile.error().find('\n'), std::string::npos) << profile.error();
    }
}

TEST(DeviceProfileTest, UnknownKeysAreReportedAndSkipped) {
    const auto profile =
        ReadDeviceProfile(R"({"availmem": 1, "changes": [{"at": 3, "SDK_INT": 2, "x\ny": 1}]})", "p");
    ASSERT_TRUE(profile) << profile.error();
    EXPECT_FALSE(profile->figures.availMem);
    // The unknown key beside it does not cost the change its SDK_INT.
    EXPECT_EQ(profile->At(3).sdkInt, 2);
    EXPECT_EQ(profile->warnings,
              (std::vector<std::string>{
                  R"(p: "availmem" is not a figure of the device; it is skipped)",
                  R"(p: change 0: "x\ny" is not a figure of the device; it is skipped)"}));
}

TEST(DeviceProfileTest, AFileThatCantBeUsedIsLoggedAndTheMachineIsServed) {
    testing_support::TempFolder folder;
    engine::LogCapture log;
    const auto write = [&](const char* name, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is returned.
        std::ofstream(folder.path() / name, std::ios::binary) << text;
        return folder.path() / name;
    };
    // Valid JSON apart from its length, so that only the size limit can refuse it.
    const auto big =
        write("big.json",
              "{\"availMem\": 1" + std::string(desktop_android::kMostProfileBytes, ' ') + "}");
    const auto broken = write("broken.json", "{\"availMem\": ");
    // Four ways to fail: too long, cut off, absent, and a folder in place of a file. Each must
    // yield an empty profile and one error in the log, which makes the count of 4 below.
    for (const auto& file : {big, broken, folder.path() / "missing.json", folder.path()}) {
        const desktop_android::DeviceProfile profile = desktop_android::LoadDeviceProfile(file);
        EXPECT_EQ(profile.figures, DeviceFigures{}) << file;
        EXPECT_TRUE(profile.changes.empty()) << file;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "the machine's own figures are served instead"),
              4);
    EXPECT_TRUE(log.Contains("is longer than 65536 bytes"));
}

TEST(MachineFiguresTest, MemInfoGivesAvailableAndTotalMemoryInBytes) {
    struct Case {
        const char* text;
        std::int64_t available;  // -1: refused
        std::int64_t total;
    };
    // A kB here is 1024 bytes. MemAvailable is preferred over MemFree; without it the figure is
    // 100 + 20 + 30 = 150 kB, and with Buffers and Cached missing too the text is refused. So are
    // a missing total, a unit other than kB and a number too large for 64 bits.
    const Case cases[] = {
        {"MemTotal:       24678064 kB\nMemFree:  200 kB\nMemAvailable:   23916508 kB\n",
         23916508LL * 1024, 24678064LL * 1024},
        // An older kernel's: free, buffers and the page cache.
        {"MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 20 kB\nCached: 30 kB\n", 150 * 1024,
         1000 * 1024},
        // More available than there is, as no kernel says: no more than the total.
        {"MemTotal: 10 kB\nMemAvailable: 20 kB\n", 10 * 1024, 10 * 1024},
        {"MemFree: 100 kB\n", -1, 0},
        {"MemTotal: 1000 kB\nMemFree: 100 kB\n", -1, 0},
        {"MemTotal: lots kB\nMemAvailable: 1 kB\n", -1, 0},
        {"MemTotal: 1000 MB\nMemAvailable: 1 kB\n", -1, 0},
        {"MemTotal: 99999999999999999999 kB\nMemAvailable: 1 kB\n", -1, 0},
        {"", -1, 0},
    };
    for (const Case& c : cases) {
        const auto figures = desktop_android::ParseMemInfo(c.text);
        if (c.available < 0) {
            EXPECT_FALSE(figures) << c.text;
            // A refused text has no figures to compare, so the checks below must be skipped.
            continue;
        }
        ASSERT_TRUE(figures) << c.text << ": " << figures.error();
        EXPECT_EQ(figures->availMem, c.available) << c.text;
        EXPECT_EQ(figures->totalMem, c.total) << c.text;
    }
}

TEST(MachineFiguresTest, TheLocalesCountryIsItsTwoLettersInUpperCase) {
    // The country is what follows the underscore, up to a dot, an @ or the end, and it must be
    // exactly two letters: "pt_br@euro" gives BR, while "en_USA" and "en_1A" give an empty text,
    // as do names without a country.
    const std::pair<const char*, const char*> cases[] = {
        {"en_US.UTF-8", "US"}, {"pt_br@euro", "BR"}, {"de_DE", "DE"}, {"C", ""}, {"POSIX", ""},
        {"C.UTF-8", ""},       {"en_USA", ""},       {"en_1A", ""},   {"_", ""}, {"", ""},
    };
    for (const auto& [name, country] : cases) {
        EXPECT_EQ(desktop_android::CountryOfLocaleName(name), country) << name;
    }
}

}  // namespace
