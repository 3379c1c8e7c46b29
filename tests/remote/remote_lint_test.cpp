/*
 * Feeds tables of remote values to LintRemoteValues and compares the findings it returns, in
 * order, with the expected ones. A case gives keys with their texts, and the key, severity and
 * part of the message wanted for each finding; one parameterised test runs the cases, and a
 * separate test covers the limit on findings for one key. Findings are expected in ascending byte
 * order of their keys, capitals before small letters, and within a key in the order of the parts
 * they speak of.
 */
#include "remote/remote_lint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Halvane::RemoteData::LintFinding;
using Halvane::RemoteData::LintRemoteValues;
using Halvane::RemoteData::LintSeverity;
using Halvane::RemoteData::RemoteTexts;

constexpr LintSeverity E = LintSeverity::Error;
constexpr LintSeverity W = LintSeverity::Warning;

// Key and severity are compared whole, the text by search, so the wording around the given part
// can change without breaking a case.
struct Expected {
    std::string key;
    LintSeverity severity;
    std::string text;  // a part of the finding's text
};

// One row of the table. An empty `findings` is a claim too: the values must bring no finding at
// all.
struct Case {
    // Becomes the last part of the test's name, so GoogleTest needs it to be unique and made of
    // letters and digits.
    const char* name;
    RemoteTexts values;
    std::vector<Expected> findings;
};

class RemoteLint : public testing::TestWithParam<Case> {};

TEST_P(RemoteLint, FindsWhatTheGameWouldRefuseOrMisread) {
    const Case& c = GetParam();
    const std::vector<LintFinding> found = LintRemoteValues(c.values);
    std::string listed;
    // Shown when a check fails, so that a wrong count can be explained by the findings that did
    // come.
    for (const auto& f : found) listed += f.key + ": " + f.text + "\n";
    // Stops the test on a different count, as the loop indexes both lists with the same i.
    ASSERT_EQ(found.size(), c.findings.size()) << listed;
    // Position matters: IntAdTimes "0,4000" must give the finding on its first gap before the one
    // on its second.
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].key, c.findings[i].key) << listed;
        EXPECT_EQ(found[i].severity, c.findings[i].severity) << found[i].text;
        EXPECT_NE(found[i].text.find(c.findings[i].text), std::string::npos)
            << found[i].text << "\n  wanted: " << c.findings[i].text;
    }
}

// Some cases worked through. In "gates" 70000 does not fit 16 bits, and 70000 - 65536 = 4464 is
// what is left; the gaps 0 and 4000 are judged separately, 4000 being over 3600 s.
// countDownTimeFreq passes at 3600 in "clean" and fails at 3600.5. In "types" the text "ON" is
// accepted as a Boolean and brings no finding, while "90,5" is read as 90.5 with a warning.
// Countries and placements are numbered from 1, an empty piece included, but memory parts from 0,
// so "x" in "0.5,x,0.2,100" is part 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteLint,
    testing::Values(
        // What the game reads as meant: nothing to say.
        Case{"clean",
             {{"IntAdTimes", "5,30"},
              {"RewardAdsTime", "2"},
              {"DecInterstImpAfter", " 3 "},
              {"ShowMiniGame", "yes"},
              {"MemAdvisorMB", "0.1,120,0.15,180"},
              {"T1Countries", "us,gb"},
              {"T2Countries", ""},
              {"AdmobInterstitialSpecialLoc", "1,3"},
              {"CrossPromoURL", "https://example.com/promo.json"},
              {"countDownTimeFreq", "3600"},
              {"delayToShowFreq", "90.5"}},
             {}},
        Case{"keys",
             {{"IntAdTime", "5,30"},
              {"intadtimes", "5,30"},
              {"InterstitialAdTimes", "5,30"},
              {"AdmobInterstitialSpecialId", "x"}},
             {{"AdmobInterstitialSpecialId", W, "never reads AdmobInterstitialSpecialId remotely"},
              {"IntAdTime", W, "not a key of the catalogue; the game does not read it"},
              {"InterstitialAdTimes", E, "the game reads it under the key \"IntAdTimes\""},
              {"intadtimes", E, "did you mean \"IntAdTimes\"?"}}},
        // The adapter's own conversion: a Double takes a comma for a point, a Boolean "yes".
        Case{"types",
             {{"ANRListenWaitTime", "2600.5"},
              {"DecInterstImpAfter", "99999999999999999999"},
              {"RewardAdsTime", "NaN"},
              {"AdsFailCheckTime", "1e400"},
              {"ShowMiniGame", "maybe"},
              {"ShowSpinWheel", "ON"},
              {"delayToShowFreq", "90,5"}},
             {{"ANRListenWaitTime", E,
               "not a Long: the value \"2600.5\" is not a whole number; "
               "the game keeps its value (default \"2600\")"},
              {"AdsFailCheckTime", E, "not a Double"},
              {"DecInterstImpAfter", E, "outside the 64-bit integer range"},
              {"RewardAdsTime", E, "not a Double: the value \"NaN\" is not a finite number"},
              {"ShowMiniGame", E, "not a Boolean"},
              {"delayToShowFreq", W, "the comma reads as a decimal point: 90.5"}}},
        Case{"gates",
             {{"RewardAdsTime", "-1"},
              {"AdsFailCheckTime", "0"},
              {"IntAdTimes", "0,4000"},
              {"DecInterstImpAfter", "-2"},
              {"delayToShowFreq", "-5"},
              {"countDownTimeFreq", "3600.5"},
              {"incFreqTime", "70000"}},
             {{"AdsFailCheckTime", W, "0 s: checked every frame"},
              {"DecInterstImpAfter", W, "negative"},
              {"IntAdTimes", W, "the first gap is 0 s"},
              {"IntAdTimes", W, "the second gap is 4000 s, more than an hour"},
              {"RewardAdsTime", W, "-1 s is negative"},
              {"countDownTimeFreq", E, "3600.5 s is not from 0 to 3600 s"},
              {"delayToShowFreq", E, "-5 s is not a positive number of seconds"},
              {"incFreqTime", W, "read cut to 16 bits, as 4464"}}},
        Case{"farGates",
             {{"RewardAdsTime", "90000"}, {"AdsFailCheckTime", "2e7"}, {"delayToShowFreq", "1e6"}},
             {{"AdsFailCheckTime", E,
               "AdsFailCheckTime must be a number from -10000000 to "
               "10000000"},
              {"RewardAdsTime", W, "more than a day"},
              {"delayToShowFreq", W, "more than a day"}}},
        // The interstitial gap reader takes exactly two whole numbers.
        Case{"gapShapes",
             {{"IntAdTimes", "30"}},
             {{"IntAdTimes", E, "\"30\" is not two whole numbers of seconds \"early,late\""}}},
        Case{"gapPieces",
             {{"IntAdTimes", "5.5,x"}},
             {{"IntAdTimes", E, "the first gap: InterstitialAdTimes must be a whole number"},
              {"IntAdTimes", E, "the second gap: InterstitialAdTimes must be"}}},
        Case{"placements",
             {{"AdmobInterstitialSpecialLoc", "1,two,3"}},
             {{"AdmobInterstitialSpecialLoc", E, "placement 2 is not a whole number"}}},
        Case{"memory",
             {{"MemAdvisorMB", "0.5,x,0.2,100"}},
             {{"MemAdvisorMB", E, "MemAdvisorMB part 1 \"x\" is not"}}},
        Case{"memoryOrder",
             {{"MemAdvisorMB", "0.3,500,0.1,100"}},
             {{"MemAdvisorMB", W, "memory turns critical before it approaches the limit"}}},
        // Matched exactly as written against a lower-case two-letter code.
        Case{"countries",
             {{"T1Countries", "us,US,,gb,us, de,usa,de"}, {"T2Countries", "de,fr"}},
             {{"T1Countries", E,
               "country 2 \"US\" is not a two-letter country code in lower "
               "case: no device matches it; write \"us\""},
              {"T1Countries", W, "country 3 is empty"},
              {"T1Countries", W, "country 5 \"us\" is listed twice"},
              {"T1Countries", E, "country 6 \" de\" is not a two-letter"},
              {"T1Countries", E, "country 7 \"usa\" is not a two-letter"},
              {"T1Countries", W, "country 8 \"de\" is in T2Countries too: it gets tier 2"},
              {"T2Countries", W, "country 1 \"de\" is in T1Countries too: tier 2 wins"}}},
        // Without a list of its own, the other list is the default one.
        Case{"countriesAgainstTheDefault",
             {{"T2Countries", "fr,us"}},
             {{"T2Countries", W, "country 2 \"us\" is in T1Countries too"}}},
        Case{"promotion",
             {{"CrossPromoURL", "file:///etc/passwd"},
              {"CrossPromoJSON", "{\"Version\": 2, \"AppsAndroid\": ["}},
             {{"CrossPromoJSON", E, "not a cross-promotion descriptor ("},
              {"CrossPromoURL", E, "not an http or https address"}}},
        Case{"promotionDescriptor",
             {{"CrossPromoJSON", R"({"Version": 2, "AppsAndroid": []})"}},
             {}}),
    [](const testing::TestParamInfo<Case>& test) { return std::string(test.param.name); });

// The 5000 copies of "XX," end in a comma, so the list has 5001 pieces: 5000 codes in capitals and
// an empty one. Each piece gives one finding; 20 are listed and the other 5001 - 20 = 4981 are
// counted in a closing entry, which makes 21 in all.
TEST(RemoteLintLimits, AKeyWithThousandsOfFaultsNamesAFewAndCountsTheRest) {
    std::string countries;
    for (int i = 0; i < 5000; ++i) countries += "XX,";
    const auto found = LintRemoteValues({{"T1Countries", countries}});
    // back() below needs a list that is not empty, so the count is asserted.
    ASSERT_EQ(found.size(), 21u);
    // The closing entry is a Warning, although a code in capitals brings an Error in the
    // "countries" case.
    EXPECT_EQ(found.back().severity, LintSeverity::Warning);
    EXPECT_EQ(found.back().text, "4981 more findings like these are not listed");
}

}  // namespace
