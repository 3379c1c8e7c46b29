/*
 * Checks how sandbox ad settings written as JSON become a config object, and what happens to input
 * that does not fit. Two outcomes are kept apart: a text that is no JSON object, or a file that is
 * missing or too long, gives an error and no config, while a bad field inside an object gives a
 * config with that field at its default and one warning in the log. Tests that count warnings
 * create their LogCapture before the read, so that the read's messages reach it.
 */
#include "sdk/ads/sandbox_config.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/log.h"
#include "support/temp_folder.h"

namespace {

using ads_sandbox::Format;
using ads_sandbox::ReadSandboxConfig;
using ads_sandbox::UserAction;
using engine::LogLevel;

TEST(SandboxConfig, TheExampleFileReadsWholeAndSaysWhatItShows) {
    engine::LogCapture log;
    const auto config = ads_sandbox::LoadSandboxConfig(HUNT_EXAMPLE_SANDBOX);
    ASSERT_TRUE(config) << config.error();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "every field of the example is known";
    EXPECT_TRUE(config->consent.required);
    EXPECT_EQ(config->startup.adapters.size(), 2u);
    const auto& high = config->For("interstitial-hf");
    EXPECT_FALSE(high.fills);
    EXPECT_EQ(high.format, Format::Interstitial);
    EXPECT_EQ(high.tier, "high floor");
    EXPECT_EQ(high.error.code, 3);
    const auto& normal = config->For("interstitial-normal");
    EXPECT_TRUE(normal.fills);
    EXPECT_EQ(normal.user.action, UserAction::Tap);
    ASSERT_TRUE(normal.paid.has_value());
    EXPECT_EQ(normal.paid->valueMicros, 2400);
    EXPECT_EQ(normal.paid->currencyCode, "EUR");
    EXPECT_FALSE(config->For("app-open").paid.has_value());
    EXPECT_TRUE(config->For("app-open-broken").presentError.has_value());
    // Compares addresses, not values: for a name the file does not list, For hands back a
    // reference to otherUnits itself.
    EXPECT_EQ(&config->For("not-listed"), &config->otherUnits);
}

TEST(SandboxConfig, ASlipIsOneWarningAndLeavesItsValueAtTheDefault) {
    struct Case {
        const char* file;
        const char* warning;  // a fragment of the one warning
    };
    const Case cases[] = {
        {R"({"startupSeconds":-1})", "sandbox.startupSeconds must be"},
        {R"({"startupSeconds":"soon"})", "sandbox.startupSeconds must be"},
        {R"({"units":{"u":{"loadSeconds":1e9}}})", "sandbox.units.u.loadSeconds must be"},
        {R"({"units":{"u":{"format":"video"}}})", "sandbox.units.u.format must be one of"},
        {R"({"units":{"u":{"user":{"action":"dance"}}}})", "sandbox.units.u.user.action"},
        {R"({"units":{"u":{"fill":"no"}}})", "sandbox.units.u.fill must be true or false"},
        {R"({"units":{"u":{"colour":"red"}}})", "sandbox.units.u.colour is not a field"},
        {R"({"units":[1,2]})", "sandbox.units must be an object"},
        {R"({"consent":{"form":"maybe"}})", "sandbox.consent.form must be one of"},
        {R"({"units":{"u":{"paid":{"micros":-5}}}})", "sandbox.units.u.paid.micros must be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        engine::LogCapture log;
        const auto config = ReadSandboxConfig(c.file);
        ASSERT_TRUE(config) << config.error();
        // The two counts work together: this one allows no extra warning, the next says that the
        // single warning is the expected one.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 1);
        const ads_sandbox::SandboxConfig defaults;
        // Not every case lists "u". With {"units":[1,2]} nothing is listed and For falls back to
        // otherUnits, still at its defaults, so the same checks hold either way.
        const auto& unit = config->For("u");
        EXPECT_EQ(config->startupSeconds, defaults.startupSeconds);
        EXPECT_EQ(unit.loadSeconds, defaults.otherUnits.loadSeconds);
        EXPECT_FALSE(unit.format.has_value());
        EXPECT_EQ(unit.user.action, UserAction::Close);
        EXPECT_TRUE(unit.fills);
        EXPECT_EQ(unit.paid->valueMicros, defaults.otherUnits.paid->valueMicros);
        EXPECT_EQ(config->consent.form, defaults.consent.form);
    }
}

TEST(SandboxConfig, AListedUnitStartsFromTheFilesOtherUnits) {
    const auto config = ReadSandboxConfig(
        R"({"otherUnits":{"loadSeconds":3,"fill":false},"units":{"u":{"tier":"x"}}})");
    ASSERT_TRUE(config);
    // "u" names only a tier, so the 3 and the false can only have come from otherUnits.
    EXPECT_EQ(config->For("u").loadSeconds, 3);
    EXPECT_FALSE(config->For("u").fills);
    EXPECT_EQ(config->For("u").tier, "x");
}

TEST(SandboxConfig, ATextThatIsNoObjectOrAFileTooLongIsRefused) {
    EXPECT_FALSE(ReadSandboxConfig("{\"units\":"));
    EXPECT_FALSE(ReadSandboxConfig("[]"));
    EXPECT_FALSE(ReadSandboxConfig(""));
    testing_support::TempFolder folder;
    EXPECT_FALSE(ads_sandbox::LoadSandboxConfig(folder.path() / "missing.json"));
    const auto large = folder.path() / "large.json";
    // Valid JSON padded with kMaxFileBytes spaces, so its length is the only ground for refusal.
    // The temporary stream closes at the end of the statement, which puts the whole file on disk
    // before it is loaded.
    std::ofstream(large) << "{\"startupSeconds\":1" << std::string(ads_sandbox::kMaxFileBytes, ' ')
                         << "}";
    const auto refused = ads_sandbox::LoadSandboxConfig(large);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("longer than"), std::string::npos);
}

TEST(SandboxConfig, LongTextsAreCutAndManyUnitsCapped) {
    std::string units;
    // The <= is deliberate: it lists kMaxUnits + 1 units, one over the cap.
    for (std::size_t i = 0; i <= ads_sandbox::kMaxUnits; ++i) {
        // Builds "u0":{},"u1":{} and so on; no comma goes before the first, as JSON would refuse
        // it.
        units += (i ? "," : "") + std::string("\"u") + std::to_string(i) + "\":{}";
    }
    engine::LogCapture log;
    const auto config = ReadSandboxConfig(R"({"units":{)" + units + R"(},"otherUnits":{"tier":")" +
                                          std::string(1000, 't') + "\"}}");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->units.size(), ads_sandbox::kMaxUnits);
    EXPECT_EQ(log.Count(LogLevel::Warning, "more than"), 1);
    EXPECT_EQ(config->otherUnits.tier.size(), ads_sandbox::kMaxTextLength);
}

}  // namespace
