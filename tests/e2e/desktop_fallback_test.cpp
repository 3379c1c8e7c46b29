// `hunt` without a display: it says so and the bot plays headless instead; a screenshot, which
// needs the window, is refused.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/temp_folder.h"

namespace {

using testing_support::ReadFile;

TEST(DesktopFallback, WithoutADisplayTheBotPlaysHeadless) {
    testing_support::TempFolder data;
    const auto log = data.path() / "run.log", out = data.path() / "out.txt";
    // Unsets the variables for the child process only; the test's own environment stays as it is.
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY ";
    const std::string common =
        noDisplay + HUNT_BINARY + " --data-dir " + (data.path() / "data").string();
    int status = std::system((common + " 2>" + log.string() + " >" + out.string()).c_str());
    // system() returns a wait status, and its exit code has a meaning only if the process exited
    // normally.
    ASSERT_TRUE(WIFEXITED(status)) << ReadFile(log);
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(log);
    EXPECT_NE(ReadFile(log).find("hunt: no display ("), std::string::npos) << ReadFile(log);
    EXPECT_NE(ReadFile(log).find("playing headless instead (--headless --autoplay)"),
              std::string::npos);
    // rfind with position 0 matches only at the very start, so the result must be the first thing
    // printed.
    EXPECT_EQ(ReadFile(out).rfind("Level 1 completed: reward ", 0), 0u) << ReadFile(out);

    // The redirection truncates the log, so the search below sees this second start alone.
    status = std::system(
        (common + " --screenshot " + (data.path() / "shot.png").string() + " 2>" + log.string())
            .c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // A screenshot request ends in an error instead of the headless fallback.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(ReadFile(log).find("hunt: no window for the screenshot"), std::string::npos)
        << ReadFile(log);
}

}  // namespace
