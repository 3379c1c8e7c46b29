// The simulator's input files: the player profile and the device mix, read from texts; what a
// good file gives, and the one line a bad one is refused with.

#include <gtest/gtest.h>

#include <string>

#include "app/simulate/device_mix.h"
#include "app/simulate/player_profile.h"
#include "content/assets.h"

namespace simulate {
namespace {

// Text that is not JSON and JSON that is no profile both come back as a failed Result, so a test
// sees one error whichever step refused.
engine::Result<PlayerProfile> Profile(const std::string& text) {
    auto document = json::Parse(text);
    if (!document) return engine::Failure{document.error()};
    return ReadPlayerProfile(*document, "profile.json");
}

// The same two steps as in Profile, for the device mix.
engine::Result<DeviceMix> Mix(const std::string& text) {
    auto document = json::Parse(text);
    if (!document) return engine::Failure{document.error()};
    return ReadDeviceMix(*document, "mix.json");
}

TEST(SimulateInputs, TheProfileTakesRangesSharesAndNumbers) {
    const auto profile = Profile(R"({"sessionMinutes": 30, "launches": [2, 4],
        "rewarded": {"watchShare": 0.25}, "interstitial": {"closeSeconds": [1, 2]}})");
    ASSERT_TRUE(profile) << profile.error();
    // A single number stands for a range with equal ends, so 30 becomes 30 to 30.
    EXPECT_EQ(profile->sessionMinutes, (Range{30, 30}));
    EXPECT_EQ(profile->launches, (Range{2, 4}));
    EXPECT_DOUBLE_EQ(profile->rewardedWatchShare, 0.25);
    EXPECT_EQ(profile->interstitial.closeSeconds, (Range{1, 2}));
    // A member left out keeps its default. The expectation takes it from a fresh PlayerProfile, so
    // a change of the default needs no edit here.
    EXPECT_DOUBLE_EQ(profile->interstitial.leaveShare, PlayerProfile{}.interstitial.leaveShare);
}

TEST(SimulateInputs, ABadProfileIsRefusedNamingWhatIsWrong) {
    struct Case {
        const char* text;
        const char* named;
    };
    // In order: a range upside down, too few launches, a share above 1, a text for a number, a
    // misspelt member, no object at all, and a range of three. The second names the element at
    // fault, "[0]", and not just the member.
    const Case cases[] = {
        {R"({"launches": [3, 1]})", "\"launches\""},
        {R"({"launches": [0, 1]})", "\"launches\"[0]"},
        {R"({"rewarded": {"watchShare": 2}})", "\"watchShare\""},
        {R"({"pausesPerHour": "often"})", "\"pausesPerHour\""},
        {R"({"sessionMinuts": 5})", "unknown member \"sessionMinuts\""},
        {R"([1, 2])", "must be an object"},
        {R"({"interstitial": {"closeSeconds": [1, 2, 3]}})", "\"closeSeconds\""},
    };
    for (const Case& c : cases) {
        const auto profile = Profile(c.text);
        ASSERT_FALSE(profile) << c.text;
        // Only the part that names the culprit is compared, so the rest of the message may be
        // reworded.
        EXPECT_NE(profile.error().find(c.named), std::string::npos) << profile.error();
        EXPECT_EQ(profile.error().find('\n'), std::string::npos) << profile.error();
    }
}

TEST(SimulateInputs, TheDeviceMixMakesDeviceProfilesInTheirCountries) {
    const auto mix = Mix(R"({"countries": {"us": 0.5, "de": 0.5},
        "memory": [{"name": "small", "share": 1, "device": {"availMem": 1000}}]})");
    ASSERT_TRUE(mix) << mix.error();
    ASSERT_EQ(mix->countries.size(), 2u);
    // The text is compared as a whole: the country goes into both country members, ahead of the
    // device's own, with no spaces.
    EXPECT_EQ(DeviceProfileText(mix->memory[0], "de"),
              R"({"simCountryIso":"de","networkCountryIso":"de","availMem":1000})");
}

TEST(SimulateInputs, ABadDeviceMixIsRefused) {
    // In order: a country code not of the form "us", shares that add up to 0, an SDK_INT of 0, a
    // device that sets the country the mix is to choose, an empty memory list, and none.
    const char* cases[] = {
        R"({"countries": {"USA": 1}, "memory": [{"name": "a", "share": 1, "device": {}}]})",
        R"({"countries": {"us": 0}, "memory": [{"name": "a", "share": 1, "device": {}}]})",
        R"({"countries": {"us": 1}, "memory": [{"name": "a", "share": 1,
            "device": {"SDK_INT": 0}}]})",
        R"({"countries": {"us": 1}, "memory": [{"name": "a", "share": 1,
            "device": {"simCountryIso": "fr"}}]})",
        R"({"countries": {"us": 1}, "memory": []})",
        R"({"countries": {"us": 1}})",
    };
    for (const char* text : cases) EXPECT_FALSE(Mix(text)) << text;
}

// The shipped defaults read, so that `hunt simulate` runs with no other option.
TEST(SimulateInputs, TheDefaultFilesRead) {
    const auto folder = content::AssetsFolder();
    EXPECT_TRUE(LoadPlayerProfile(folder / "player-profile.json"));
    const auto mix = LoadDeviceMix(folder / "device-mix.json");
    ASSERT_TRUE(mix) << mix.error();
}

TEST(SimulateInputs, SharesPickInProportion) {
    // The shares add up to 0.25, 0.25 and 1. A draw takes the first whose sum is above it, so 0.25
    // itself already goes to index 2, and index 1, with a share of 0, is never picked.
    const std::vector<double> shares = {0.25, 0, 0.75};
    EXPECT_EQ(PickShare(shares, 0.0), 0u);
    EXPECT_EQ(PickShare(shares, 0.2499), 0u);
    EXPECT_EQ(PickShare(shares, 0.25), 2u);
    EXPECT_EQ(PickShare(shares, 0.999999), 2u);
}

}  // namespace
}  // namespace simulate
