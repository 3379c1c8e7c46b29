// The command line of `hunt`: the desktop's options beside the others, and what it refuses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace {

// Feeds argument lists to app::ParseOptions and checks both sides of its result: the exact text of
// a refusal and the fields of an accepted Options. Most tests walk a table of cases first and then
// parse a valid list or two to read the fields back. The texts are compared whole, so a reworded
// message or a moved limit has to be changed in these tables too. No game is started, and the
// files named in the arguments are not created here.
TEST(Options, TheDesktopOptionsAreReadAndBadOnesRefused) {
    const struct Case {
        std::vector<std::string> arguments;
        std::string error;  // empty = understood
    } cases[] = {
        {{"--screenshot", "shot.png", "--after", "2.5", "--fullscreen"}, ""},
        {{"--screenshot", "shot.png", "--script", "scene MainMenu"}, ""},
        {{"--after", "-1"},
         "bad value for --after: '-1' (a number of seconds from 0 to 1000000000)"},
        {{"--after", "soon"},
         "bad value for --after: 'soon' (a number of seconds from 0 to 1000000000)"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--screenshot", ""}, "bad value for --screenshot: ''"},
        {{"--headless", "--screenshot", "shot.png"},
         "--screenshot needs the window: it can't be used with --headless"},
        {{"--fps", "60"}, ""},
        {{"--fps", "0"}, "bad value for --fps: '0' (a whole number from 1 to 1000)"},
        {{"--window"}, "unknown option '--window'"},
        {{"--remote-config"}, "--remote-config needs a value"},
        {{"--remote-config", ""}, "bad value for --remote-config: ''"},
        {{"--remote-values", "--remote-config", "remote.json"}, ""},
        {{"--push", "a.json", "--push", "b.json"}, ""},
        {{"--push"}, "--push needs a value"},
        {{"--push", ""}, "bad value for --push: ''"},
    };
    // error() is read for accepted lists as well, so it must be callable on a success. front()
    // names the option in a failure, and needs each case to have at least one argument.
    for (const auto& c : cases) {
        EXPECT_EQ(app::ParseOptions(c.arguments).error(), c.error) << c.arguments.front();
    }
    // The table only shows that a list is accepted; this shows that each value lands in its own
    // field, and that headless stays off unless asked for.
    const app::Options options =
        app::ParseOptions({"--screenshot", "shot.png", "--after", "2.5", "--fullscreen"}).value();
    EXPECT_EQ(options.screenshot, "shot.png");
    EXPECT_DOUBLE_EQ(options.screenshotAfter, 2.5);
    EXPECT_TRUE(options.fullscreen);
    EXPECT_FALSE(options.headless);
    // A repeated --push adds to the list, in the order given, rather than replacing the file
    // before it.
    EXPECT_EQ(app::ParseOptions({"--push", "a.json", "--push", "b.json"}).value().pushFiles,
              (std::vector<std::filesystem::path>{"a.json", "b.json"}));
    // An empty command line is valid, and these are the defaults a plain start gets.
    const app::Options plain = app::ParseOptions({}).value();
    EXPECT_TRUE(plain.screenshot.empty());
    EXPECT_EQ(plain.screenshotAfter, 0);
    EXPECT_FALSE(plain.fullscreen);
    EXPECT_TRUE(plain.remoteConfig.empty());
    EXPECT_FALSE(plain.remoteValues);
    EXPECT_FALSE(plain.scratchData);
    EXPECT_TRUE(app::ParseOptions({"--headless", "--scratch-data"}).value().scratchData);
    // --remote-values is a switch, so the word after it is read as the next option and not as its
    // value.
    const app::Options remote =
        app::ParseOptions({"--remote-values", "--remote-config", "remote.json"}).value();
    EXPECT_TRUE(remote.remoteValues);
    EXPECT_EQ(remote.remoteConfig, "remote.json");
}

// Every number is finite and in its range; each refusal names the option and the range.
TEST(Options, NumbersOutsideTheirRangesAreRefused) {
    // --seconds, --after and --backend-delay share one range and one wording, so the tables'
    // refusals end alike.
    const std::string seconds = " (a number of seconds from 0 to 1000000000)";
    // Limits are tried from both sides: 1000000000 seconds pass and 1000000000.5 do not; 1000
    // frames a second pass and 1001 do not. The nan cases matter because nan compares false with
    // every bound, so a test for "below the least or above the most" alone would let it in. 1e400
    // is too large for a double and is refused like any other value out of range. In the quoted
    // values a line break becomes a backslash and an n, and 100 nines are cut to the first 64 with
    // the full length stated.
    const struct Case {
        std::vector<std::string> arguments;
        std::string error;  // empty = understood
    } cases[] = {
        {{"--seconds", "nan"}, "bad value for --seconds: 'nan'" + seconds},
        {{"--seconds", "inf"}, "bad value for --seconds: 'inf'" + seconds},
        {{"--seconds", "-inf"}, "bad value for --seconds: '-inf'" + seconds},
        {{"--seconds", "1e400"}, "bad value for --seconds: '1e400'" + seconds},
        {{"--seconds", "1000000000.5"}, "bad value for --seconds: '1000000000.5'" + seconds},
        {{"--seconds", "1000000000"}, ""},
        {{"--seconds", "0"}, ""},
        {{"--after", "NaN"}, "bad value for --after: 'NaN'" + seconds},
        {{"--after", "infinity"}, "bad value for --after: 'infinity'" + seconds},
        {{"--backend-delay", "nan"}, "bad value for --backend-delay: 'nan'" + seconds},
        {{"--backend-delay", "2e9"}, "bad value for --backend-delay: '2e9'" + seconds},
        {{"--backend-delay", "-0.1"}, "bad value for --backend-delay: '-0.1'" + seconds},
        {{"--frames", "nan"},
         "bad value for --frames: 'nan' (a whole number from 0 to 1000000000000)"},
        {{"--frames", "1000000000001"},
         "bad value for --frames: '1000000000001' (a whole number from 0 to 1000000000000)"},
        {{"--frames", "1000000000000"}, ""},
        {{"--fps", "1001"}, "bad value for --fps: '1001' (a whole number from 1 to 1000)"},
        {{"--fps", "inf"}, "bad value for --fps: 'inf' (a whole number from 1 to 1000)"},
        {{"--fps", "1000"}, ""},
        {{"--levels", "0"}, "bad value for --levels: '0' (a whole number from 1 to 1000000)"},
        {{"--levels", "1000001"},
         "bad value for --levels: '1000001' (a whole number from 1 to 1000000)"},
        {{"--seed", "-1"}, "bad value for --seed: '-1' (a whole number from 0 to 4294967295)"},
        {{"--seed", "4294967296"},
         "bad value for --seed: '4294967296' (a whole number from 0 to 4294967295)"},
        {{"--seed", "4294967295"}, ""},
        // A quoted value stays on the failure's one line, and short.
        {{"--fps", "6\n[error] forged"},
         "bad value for --fps: '6\\n[error] forged' (a whole number from 1 to 1000)"},
        {{"--fps", std::string(100, '9')},
         "bad value for --fps: '" + std::string(64, '9') +
             " [cut: 100 bytes in all]' (a whole number from 1 to 1000)"},
        {{"--\x1b[2J"}, "unknown option '--\\x1b[2J'"},
    };
    // back() labels a failure with the value, as the same option comes up in many cases.
    for (const auto& c : cases) {
        EXPECT_EQ(app::ParseOptions(c.arguments).error(), c.error) << c.arguments.back();
    }
    // 2.5 has an exact binary form, so plain equality holds. 1000 is the highest rate accepted.
    const app::Options options =
        app::ParseOptions({"--seconds", "2.5", "--fps", "1000", "--seed", "7"}).value();
    EXPECT_EQ(options.seconds, 2.5);
    EXPECT_EQ(options.fps, 1000);
    EXPECT_EQ(options.seed, 7u);
}

TEST(Options, TheAdsOptionsNameTheSandboxFileAndTheDemoAds) {
    const std::string formats =
        " (formats separated by commas: interstitial, rewarded, appOpen, banner[:POSITION], "
        "rectangle[:POSITION])";
    // A position is understood only after banner and rectangle: interstitial:top is refused though
    // interstitial alone is a format, and banner:middle because middle is not a position. The
    // option's value may be left out, so a following word such as --headless is taken as the next
    // option; an empty value that is given is still refused.
    const struct Case {
        std::vector<std::string> arguments;
        std::string error;  // empty = understood
    } cases[] = {
        {{"--ads-sandbox", "ads.json"}, ""},
        {{"--ads-sandbox", ""}, "bad value for --ads-sandbox: ''"},
        {{"--ads-demo", "interstitial,banner:bottom,rectangle"}, ""},
        {{"--ads-demo", "video"}, "bad value for --ads-demo: 'video'" + formats},
        {{"--ads-demo", "interstitial:top"},
         "bad value for --ads-demo: 'interstitial:top'" + formats},
        {{"--ads-demo", "banner:middle"}, "bad value for --ads-demo: 'banner:middle'" + formats},
        {{"--ads-demo", ""}, "bad value for --ads-demo: ''" + formats},
        {{"--ads-demo"}, ""},  // the debug switch alone
        {{"--ads-demo", "--headless"}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::ParseOptions(c.arguments).error(), c.error) << c.arguments.back();
    }
    // The ads keep the order of the list. A rectangle without a position goes to the centre, while
    // the banner takes the bottom it was given.
    const app::Options options = app::ParseOptions({"--ads-sandbox", "ads.json", "--ads-demo",
                                                    "rewarded,banner:bottom,rectangle"})
                                     .value();
    EXPECT_EQ(options.adsSandbox, "ads.json");
    ASSERT_EQ(options.adsDemo.size(), 3u);
    EXPECT_EQ(options.adsDemo[0].adUnitId(), "demo-rewarded");
    EXPECT_EQ(options.adsDemo[1].position, ads_sdk::AdPosition::Bottom);
    EXPECT_EQ(options.adsDemo[2].position, ads_sdk::AdPosition::Center);
    EXPECT_TRUE(options.adsDemoPanel);
    // The switch alone turns the panel on with no ads listed, and headless being set shows that
    // --ads-demo did not swallow the word after it.
    const app::Options switchOnly = app::ParseOptions({"--ads-demo", "--headless"}).value();
    EXPECT_TRUE(switchOnly.adsDemoPanel);
    EXPECT_TRUE(switchOnly.adsDemo.empty());
    EXPECT_TRUE(switchOnly.headless);
}

TEST(Options, TheHeadlessScreenTakesASizeAndADensity) {
    const std::string size = " (WIDTHxHEIGHT in pixels, each a whole number from 1 to 16384)";
    // 1 and 16384 are the smallest and largest sides accepted, so 0 and 16385 fail, as do a lone
    // width and a third number. A density of 0 is allowed, but not a negative one. The last two
    // cases are well formed and are refused only because --headless is absent.
    const struct Case {
        std::vector<std::string> arguments;
        std::string error;  // empty = understood
    } cases[] = {
        {{"--headless", "--screen", "2400x1080", "--dpi", "420"}, ""},
        {{"--headless", "--screen", "1x16384", "--dpi", "0"}, ""},
        {{"--headless", "--screen", "2400"}, "bad value for --screen: '2400'" + size},
        {{"--headless", "--screen", "0x720"}, "bad value for --screen: '0x720'" + size},
        {{"--headless", "--screen", "1280x-720"}, "bad value for --screen: '1280x-720'" + size},
        {{"--headless", "--screen", "16385x720"}, "bad value for --screen: '16385x720'" + size},
        {{"--headless", "--screen", "1280x720x2"}, "bad value for --screen: '1280x720x2'" + size},
        {{"--headless", "--dpi", "-1"}, "bad value for --dpi: '-1' (a number from 0 to 2000)"},
        {{"--headless", "--dpi", "nan"}, "bad value for --dpi: 'nan' (a number from 0 to 2000)"},
        {{"--headless", "--dpi", "2001"}, "bad value for --dpi: '2001' (a number from 0 to 2000)"},
        {{"--screen", "1280x720"},
         "--screen is for --headless: the window's screen is the window's"},
        {{"--dpi", "320"}, "--dpi is for --headless: the window's screen is the window's"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::ParseOptions(c.arguments).error(), c.error) << c.arguments.back();
    }
    // The density keeps its fraction, and 420.5 is exact as a float, so equality is enough.
    const app::Options o =
        app::ParseOptions({"--headless", "--screen", "2400x1080", "--dpi", "420.5"}).value();
    EXPECT_EQ(o.screenWidth, 2400);
    EXPECT_EQ(o.screenHeight, 1080);
    EXPECT_EQ(o.dpi, 420.5f);
}

// Each option that takes a value says so when it is given none, by the name the fuzz target of
// the command line expects its failures to start with, and Usage lists it.
TEST(Options, EveryOptionWithAValueNamesItselfWhenTheValueIsMissing) {
    // The names come from the parser's own list, so an option added there is checked here without
    // a change to this test.
    const std::vector<std::string> names = app::ValueOptionNames();
    // Guards against a list that comes back empty or much shortened, with which the loop below
    // would pass without checking much.
    ASSERT_GE(names.size(), 20u);
    for (const std::string& name : names) {
        // The spaces around the name make the match a whole word: the entry for --screenshot can't
        // stand in for --screen.
        EXPECT_NE(app::Usage().find("  " + name + " "), std::string::npos) << name;
        const auto parsed = app::ParseOptions({name});
        if (name == "--ads-demo") {
            EXPECT_TRUE(parsed) << "its value is optional";
            continue;
        }
        // Ends the whole test at the first option that is accepted without its value, so the names
        // after it go unchecked in that run.
        ASSERT_FALSE(parsed) << name;
        EXPECT_EQ(parsed.error(), name + " needs a value");
    }
}

}  // namespace

// Parsing only records the name: the profile does not have to exist for the option to be accepted.
// Left out, the field stays empty; a missing value and an empty one are refused with different
// texts.
TEST(Options, ADeviceProfileIsAFileNamed) {
    EXPECT_EQ(app::ParseOptions({"--device", "phone.json"}).value().device, "phone.json");
    EXPECT_TRUE(app::ParseOptions({}).value().device.empty());
    EXPECT_EQ(app::ParseOptions({"--device"}).error(), "--device needs a value");
    EXPECT_EQ(app::ParseOptions({"--device", ""}).error(), "bad value for --device: ''");
}
