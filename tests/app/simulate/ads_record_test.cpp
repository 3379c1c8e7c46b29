// The ads sandbox's record read back: full-screen ads, banners on screen, each format's loads,
// fills, paid values and rewards, and the pacing rule checked against it.

#include "app/simulate/ads_record.h"

#include <gtest/gtest.h>

#include <string>

namespace simulate {
namespace {

// The reader's rules themselves, on records written by hand: an overlap and a gap too short
// are each told; a rewarded ad is held to no interstitial gap.
TEST(AdsRecord, ItTellsOverlapsAndShortGaps) {
    struct Case {
        const char* name;
        std::string lines;
        // How many violations the record should give, not which ads they name.
        std::size_t broken;
    };
    // Writes an impression line and a closed line for one ad. Each ends in a newline, so that ads
    // can be joined with + into one record.
    auto ad = [](const char* format, int n, double shown, double closed) {
        return std::string(R"({"t":)") + std::to_string(shown) +
               R"(,"event":"impression","format":")" + format + R"(","ad":)" + std::to_string(n) +
               "}\n" + R"({"t":)" + std::to_string(closed) + R"(,"event":"closed","format":")" +
               format + R"(","ad":)" + std::to_string(n) + "}\n";
    };
    // With a gap of 20 s, "spaced" leaves 21 s from the close at 4 to the ad at 25, while "too
    // soon" leaves only 6 s and shows that an app-open ad is held to the gap after an
    // interstitial. The rewarded ad comes 1 s after a close and still passes, but in "overlap" a
    // rewarded ad at 5 is told, since the interstitial stays up until 40.
    const Case cases[] = {
        {"spaced", ad("interstitial", 1, 0, 4) + ad("interstitial", 2, 25, 29), 0},
        {"too soon", ad("interstitial", 1, 0, 4) + ad("appOpen", 2, 10, 14), 1},
        {"rewarded between", ad("interstitial", 1, 0, 4) + ad("rewarded", 2, 5, 9), 0},
        {"overlap", ad("interstitial", 1, 0, 40) + ad("rewarded", 2, 5, 9), 1},
        {"never closed", ad("interstitial", 1, 0, 4).substr(0, 60) + "\n", 0},
    };
    for (const auto& c : cases) {
        const auto record = AdsRecord::Parse(c.lines);
        EXPECT_EQ(record.PacingViolations(20).size(), c.broken) << c.name;
    }
}

// The banner rule on hand-written records: a banner is visible from its load (unless hidden
// first) or a Show until a Hide or Destroy, and one visible over a full-screen ad is told unless
// it went within a frame's slack.
TEST(AdsRecord, ItTellsBannersOverFullScreenAds) {
    // `kind` is the JSON key, "event" for what the ad reported or "call" for what the game asked
    // of it, and `name` is that key's value.
    auto line = [](double t, const char* kind, const char* name, const char* format, int n) {
        return std::string(R"({"t":)") + std::to_string(t) + R"(,")" + kind + R"(":")" + name +
               R"(","format":")" + format + R"(","ad":)" + std::to_string(n) + "}\n";
    };
    // Ad number 9 keeps the full-screen ad apart from the banners, which are numbered 1 and 2 in
    // the cases.
    auto interstitial = [&](double shown, double closed) {
        return line(shown, "event", "impression", "interstitial", 9) +
               line(closed, "event", "closed", "interstitial", 9);
    };
    struct Case {
        const char* name;
        std::string lines;
        std::size_t broken;
    };
    // The slack shows in "hidden a frame late": the Hide comes 0.03 s after the impression at 5
    // and is forgiven. In "shown under the ad" the Hide at 1 precedes the load at 2, so the load
    // alone does not make the banner visible; the Show at 6, inside 5 to 9, does. An ad without a
    // closed line counts as still up, so a Show at 30 is told against the impression at 5.
    const Case cases[] = {
        {"hidden before the ad",
         line(1, "event", "loaded", "banner", 1) + line(4.9, "call", "Hide", "banner", 1) +
             interstitial(5, 9) + line(20, "call", "Show", "banner", 1),
         0},
        {"left up", line(1, "event", "loaded", "banner", 1) + interstitial(5, 9), 1},
        {"hidden a frame late",
         line(1, "event", "loaded", "banner", 1) + interstitial(5, 9) +
             line(5.03, "call", "Hide", "banner", 1),
         0},
        {"shown under the ad",
         line(1, "call", "Hide", "rectangle", 2) + line(2, "event", "loaded", "rectangle", 2) +
             interstitial(5, 9) + line(6, "call", "Show", "rectangle", 2),
         1},
        {"destroyed",
         line(1, "event", "loaded", "banner", 1) + line(3, "call", "Destroy", "banner", 1) +
             interstitial(5, 9),
         0},
        {"over an ad never closed",
         line(1, "event", "loaded", "banner", 1) + line(4, "call", "Hide", "banner", 1) +
             line(5, "event", "impression", "appOpen", 3) + line(30, "call", "Show", "banner", 1),
         1},
    };
    for (const auto& c : cases) {
        const auto record = AdsRecord::Parse(c.lines);
        EXPECT_EQ(record.BannersOverFullScreen().size(), c.broken) << c.name;
    }
}

// One record mixes three formats, and a line that is not JSON stands in the middle: the figures
// after it must still be read.
TEST(AdsRecord, ItCountsEachFormatsLoadsFillsPaidValuesAndBannersOnScreen) {
    const std::string lines =
        R"({"t":1,"call":"Load","format":"interstitial","unit":"hf"}
{"t":2,"event":"failedToLoad","format":"interstitial","unit":"hf","code":3}
{"t":2,"call":"Load","format":"interstitial","unit":"n"}
{"t":3,"event":"loaded","format":"interstitial","unit":"n","ad":1}
{"t":3,"call":"Hide","format":"banner","unit":"b","ad":2}
{"t":3.5,"event":"loaded","format":"banner","unit":"b","ad":2}
{"t":4,"call":"Show","format":"banner","unit":"b","ad":2}
{"t":4,"event":"impression","format":"banner","unit":"b","ad":2}
{"t":10,"call":"Show","format":"interstitial","unit":"n","ad":1}
{"t":10,"event":"impression","format":"interstitial","unit":"n","ad":1}
{"t":10,"event":"paid","format":"interstitial","unit":"n","ad":1,"micros":2500}
{"t":12,"call":"Hide","format":"banner","unit":"b","ad":2}
{"t":14,"event":"closed","format":"interstitial","unit":"n","ad":1}
not a line
{"t":20,"call":"Show","format":"rewarded","unit":"r","ad":3}
{"t":20,"event":"impression","format":"rewarded","unit":"r","ad":3}
{"t":35,"event":"rewardEarned","format":"rewarded","unit":"r","ad":3}
{"t":36,"event":"closed","format":"rewarded","unit":"r","ad":3}
{"t":40,"call":"Show","format":"banner","unit":"b","ad":2}
)";
    const AdsRecord record = AdsRecord::Parse(lines);
    const FormatFigures& interstitial = record.formats.at("interstitial");
    // Loads are counted over both ad units: "hf" fails and "n" fills, so 2 loads give 1 loaded and
    // 1 failed.
    EXPECT_EQ(interstitial.loads, 2);
    EXPECT_EQ(interstitial.loaded, 1);
    EXPECT_EQ(interstitial.failed, 1);
    EXPECT_EQ(interstitial.impressions, 1);
    EXPECT_DOUBLE_EQ(interstitial.paidMicros, 2500);
    EXPECT_EQ(record.formats.at("rewarded").rewards, 1);
    // An assertion rather than an expectation, because the next lines index both entries. They
    // stand in the order shown, the interstitial at 10 and then the rewarded ad at 20.
    ASSERT_EQ(record.fullScreen.size(), 2u);
    EXPECT_TRUE(record.fullScreen[1].rewardEarned);
    // The closed line at 14 is this ad's single ending.
    EXPECT_EQ(record.fullScreen[0].endings, 1);
    // Two spans of the same banner, ad 2: a Show after a Hide opens a new span instead of
    // stretching the old one.
    ASSERT_EQ(record.banners.size(), 2u);
    // The span starts at the Show at 4 and not at the load at 3.5, because the banner was hidden
    // at 3, before it loaded.
    EXPECT_DOUBLE_EQ(record.banners[0].from, 4);
    EXPECT_EQ(record.banners[0].to, 12.0);
    // Nothing hides the banner after the Show at 40, so the span has no end.
    EXPECT_FALSE(record.banners[1].to);
    // The first and last moments come from lines of whatever kind and format: here an
    // interstitial's Load call and a banner's Show.
    EXPECT_DOUBLE_EQ(record.firstMoment, 1);
    EXPECT_DOUBLE_EQ(record.lastMoment, 40);
}

}  // namespace
}  // namespace simulate
