// The command line of `hunt`: the desktop's options beside the others, and what it refuses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace {

TEST(Options, TheDesktopOptionsAreReadAndBadOnesRefused) {
    const struct Case {
        std::vector<std::string> arguments;
        std::string error;  // empty = understood
    } cases[] = {
        {{"--screenshot", "shot.png", "--after", "2.5", "--fullscreen"}, ""},
        {{"--screenshot", "shot.png", "--script", "scene MainMenu"}, ""},
        {{"--after", "-1"}, "bad value for --after: '-1'"},
        {{"--after", "soon"}, "bad value for --after: 'soon'"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--screenshot", ""}, "bad value for --screenshot: ''"},
        {{"--headless", "--screenshot", "shot.png"},
         "--screenshot needs the window: it can't be used with --headless"},
        {{"--fps", "60"}, ""},
        {{"--fps", "0"}, "bad value for --fps: '0'"},
        {{"--window"}, "unknown option '--window'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::ParseOptions(c.arguments).error(), c.error) << c.arguments.front();
    }
    const app::Options options =
        app::ParseOptions({"--screenshot", "shot.png", "--after", "2.5", "--fullscreen"}).value();
    EXPECT_EQ(options.screenshot, "shot.png");
    EXPECT_DOUBLE_EQ(options.screenshotAfter, 2.5);
    EXPECT_TRUE(options.fullscreen);
    EXPECT_FALSE(options.headless);
    const app::Options plain = app::ParseOptions({}).value();
    EXPECT_TRUE(plain.screenshot.empty());
    EXPECT_EQ(plain.screenshotAfter, 0);
    EXPECT_FALSE(plain.fullscreen);
}

}  // namespace
