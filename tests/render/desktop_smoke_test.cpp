// The desktop game as a player starts it, in a virtual X server with software OpenGL: the built
// program boots, is clicked through its screens by the pointer, and saves screenshots, whose
// pixels show the screens' panels and the hunt where they belong.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

// Only this file decodes PNGs; static, so that it can't clash with another copy of the decoder.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

struct Rgb {
    int r, g, b;
};

class Screenshot {
  public:
    explicit Screenshot(const std::filesystem::path& file) {
        int channels = 0;
        unsigned char* pixels = stbi_load(file.c_str(), &width_, &height_, &channels, 3);
        if (pixels) {
            pixels_.assign(pixels, pixels + static_cast<std::size_t>(width_) * height_ * 3);
            stbi_image_free(pixels);
        }
    }
    bool loaded() const { return !pixels_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    // x from the left, y from the top, as the file stores rows.
    Rgb At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 3;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    // Distinct colours in a coarse grid over the picture: a blank frame has one or two.
    std::size_t DistinctColours() const {
        std::vector<int> seen;
        for (int y = 0; y < height_; y += 8) {
            for (int x = 0; x < width_; x += 8) {
                const Rgb c = At(x, y);
                const int key = (c.r << 16) | (c.g << 8) | c.b;
                if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
            }
        }
        return seen.size();
    }

  private:
    int width_ = 0, height_ = 0;
    std::vector<unsigned char> pixels_;
};

testing::AssertionResult Near(const Screenshot& shot, int x, int y, Rgb expected,
                              int tolerance = 10) {
    const Rgb c = shot.At(x, y);
    if (std::abs(c.r - expected.r) <= tolerance && std::abs(c.g - expected.g) <= tolerance &&
        std::abs(c.b - expected.b) <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << c.r << ", "
                                       << c.g << ", " << c.b << "), expected about (" << expected.r
                                       << ", " << expected.g << ", " << expected.b << ")";
}

// The screens' palette (content/ui_kit.h) as 8-bit colours; panels are 95 % opaque over the
// backdrop.
constexpr Rgb kBackdrop{23, 41, 28};
constexpr Rgb kPanelOverBackdrop{40, 60, 37};
constexpr Rgb kButton{217, 140, 41};
constexpr Rgb kBannerBacking{10, 18, 13};

class DesktopSmoke : public testing::Test {
  protected:
    void SetUp() override {
        if (!OnPath("xvfb-run")) {
            // The machines that run the suite install it (scripts/setup); only a developer's
            // machine without it may go without this test.
            if (std::getenv("CI")) FAIL() << "xvfb-run is missing on a CI machine";
            GTEST_SKIP() << "xvfb-run is not installed";
        }
        // The screens are checked as an ads-free player sees them: the app-open ad that the
        // start-up shows would cover them.
        std::filesystem::create_directories(folder_.path() / "data");
        std::ofstream(folder_.path() / "data" / "preferences.json")
            << R"({"RemoveAds": {"type": "int", "value": 1}})";
    }

    // Runs `hunt` in its own virtual X server of 1280 × 720; returns its exit code.
    // `extra`: more options for it.
    int RunHunt(const std::string& script, const std::filesystem::path& screenshot,
                const std::string& extra = "") {
        log_ = folder_.path() / "hunt.log";
        // A server number of its own to start from, so that parallel runs don't race for one.
        const int server = 100 + static_cast<int>(getpid() % 400);
        // In a sanitizer build the system's libraries (D-Bus, the GL driver) keep allocations
        // to the end of the process, which the leak checker would count against the game.
        const std::string command =
            "env -u WAYLAND_DISPLAY LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11 "
            "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n " +
            std::to_string(server) + " -s \"-screen 0 1280x720x24\" " + HUNT_BINARY +
            " --data-dir " + (folder_.path() / "data").string() + " --script \"" + script +
            "\" --screenshot " + screenshot.string() + " --after 0.5 " + extra + " >" +
            log_.string() + " 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Log() const { return testing_support::ReadFile(log_); }

    testing_support::TempFolder folder_;
    std::filesystem::path log_;
};

TEST_F(DesktopSmoke, ClickingPlayShowsTheGunScreen) {
    const auto file = folder_.path() / "gun.png";
    ASSERT_EQ(RunHunt("scene MainMenu; click Play; scene GunSelection; wait 0.3", file), 0)
        << Log();
    EXPECT_NE(Log().find("Script clicked Play"), std::string::npos) << Log();
    const Screenshot shot(file);
    ASSERT_TRUE(shot.loaded()) << Log();
    ASSERT_EQ(shot.width(), 1280);
    ASSERT_EQ(shot.height(), 720);
    EXPECT_GT(shot.DistinctColours(), 20u) << "not a blank frame";
    // Backdrop beside the arrows and below the stage; the gun's stage and the stats panel at
    // their corners; the orange arrow and next buttons.
    EXPECT_TRUE(Near(shot, 80, 530, kBackdrop));
    EXPECT_TRUE(Near(shot, 640, 600, kBackdrop));
    EXPECT_TRUE(Near(shot, 130, 450, kPanelOverBackdrop));
    EXPECT_TRUE(Near(shot, 1245, 450, kPanelOverBackdrop));
    EXPECT_TRUE(Near(shot, 60, 300, kButton));
    EXPECT_TRUE(Near(shot, 1200, 690, kButton));
}

TEST_F(DesktopSmoke, TheFirstVisitOfTheGunScreenShowsTheTutorialAndTheSecondDoesNot) {
    const auto first = folder_.path() / "tutorial.png";
    ASSERT_EQ(RunHunt("scene MainMenu; click Play; scene GunSelection; wait 1", first), 0) << Log();
    const Screenshot shot(first);
    ASSERT_TRUE(shot.loaded()) << Log();
    // The screen darkened around the cut-out, the Next button bright in it, the white bubble
    // beside it, up and to the left, towards the screen's centre.
    EXPECT_TRUE(Near(shot, 80, 530, {2, 3, 2}, 6));
    EXPECT_TRUE(Near(shot, 1200, 690, kButton));
    EXPECT_TRUE(Near(shot, 652, 548, {255, 255, 255}, 6));

    const auto second = folder_.path() / "no_tutorial.png";
    ASSERT_EQ(RunHunt("scene MainMenu; click Play; scene GunSelection; wait 1", second), 0)
        << Log();
    const Screenshot again(second);
    ASSERT_TRUE(again.loaded()) << Log();
    EXPECT_TRUE(Near(again, 80, 530, kBackdrop));
    EXPECT_TRUE(Near(again, 652, 548, kBackdrop));
}

TEST_F(DesktopSmoke, TheMainMenuShowsTheBannerAtTheTopAndIsPushedDownByIt) {
    const auto preferences = folder_.path() / "data" / "preferences.json";
    const struct Case {
        bool adsFree;
        Rgb banner, room, belowExit;  // at (295, 90), (200, 80) and (640, 585)
    } cases[] = {
        // The sandbox's yellow strip along the top, 50 dp of the window's 360; beside it the
        // dark strip that fills the banner's room of 43 dp (86 pixels); the menu's Exit button
        // reaching down to 593 pixels, where it ends at 550 without that room (half of it for
        // the middle of the menu).
        {false, {250, 204, 56}, kBannerBacking, kButton},
        {true, kBackdrop, kBackdrop, kBackdrop},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(preferences);
        if (c.adsFree)
            std::ofstream(preferences) << R"({"RemoveAds": {"type": "int", "value": 1}})";
        const auto file = folder_.path() / (c.adsFree ? "menu-ads-free.png" : "menu.png");
        // The banner shows 5 s after the menu's request, which waits for the ads SDK's start-up
        // (a consent form, then the network): about 10 s into the run, and seconds later on a
        // loaded machine. It stays until its refresh 50 s after it showed, so a moment well
        // inside that stretch finds it however the start went.
        ASSERT_EQ(RunHunt("scene MainMenu; wait 15", file), 0) << Log();
        const Screenshot shot(file);
        ASSERT_TRUE(shot.loaded()) << Log();
        const char* what = c.adsFree ? "ads-free" : "with ads";
        EXPECT_TRUE(Near(shot, 295, 90, c.banner)) << what;
        EXPECT_TRUE(Near(shot, 200, 80, c.room)) << what;
        EXPECT_TRUE(Near(shot, 200, 95, kBackdrop)) << what << ": the room ends at 86 pixels";
        EXPECT_TRUE(Near(shot, 640, 585, c.belowExit)) << what;
        EXPECT_TRUE(Near(shot, 200, 250, kBackdrop));
    }
}

TEST_F(DesktopSmoke, MemoryRunningShortShowsTheLowMemoryDialogOverTheMenu) {
    const auto profile = folder_.path() / "device.json";
    std::ofstream(profile) << R"({"availMem": 52428800, "totalMem": 4294967296})";
    const auto file = folder_.path() / "low_memory.png";
    ASSERT_EQ(RunHunt("scene MainMenu; wait 1.5", file, "--device " + profile.string()), 0)
        << Log();
    EXPECT_NE(Log().find("the low-memory panel is shown"), std::string::npos) << Log();
    const Screenshot shot(file);
    ASSERT_TRUE(shot.loaded()) << Log();
    // The shade darkens the backdrop around the card; the card is opaque over the menu's
    // buttons; its OK button is the palette's orange.
    EXPECT_TRUE(Near(shot, 80, 100, {7, 12, 8}, 6));
    EXPECT_TRUE(Near(shot, 250, 200, {41, 61, 38}));
    EXPECT_TRUE(Near(shot, 250, 480, {41, 61, 38}));
    EXPECT_TRUE(Near(shot, 520, 500, kButton));
}

TEST_F(DesktopSmoke, AHuntStartedThroughTheScreensShowsTheWorldAndItsDisplay) {
    const auto file = folder_.path() / "hunt.png";
    ASSERT_EQ(RunHunt("scene MainMenu; click Play; scene GunSelection; click Next; "
                      "scene LevelSelection; click LevelSelect; scene GamePlay; "
                      "click LevelStart; wait 0.5",
                      file),
              0)
        << Log();
    const Screenshot shot(file);
    ASSERT_TRUE(shot.loaded()) << Log();
    EXPECT_GT(shot.DistinctColours(), 200u) << "a world, not flat panels";
    // Where the player stands and looks is drawn at random, and trees may stand in the view, so
    // the sky and the grass are counted over bands of the picture.
    const auto share = [&](int top, int bottom, auto&& test) {
        int hits = 0, all = 0;
        for (int y = top; y <= bottom; y += 20) {
            for (int x = 200; x <= 1000; x += 20, ++all) hits += test(shot.At(x, y)) ? 1 : 0;
        }
        return static_cast<double>(hits) / all;
    };
    // A bright sky above the horizon: no shaded panel is left over the view.
    EXPECT_GT(share(100, 220, [](Rgb c) { return c.b > 170 && c.b > c.r + 40; }), 0.6);
    // Grass below it.
    EXPECT_GT(share(440, 480, [](Rgb c) { return c.g > c.r + 15 && c.g > c.b + 15; }), 0.6);
    // The kill counter's shaded back at the top darkens the sky beside it to about half.
    const Rgb shaded = shot.At(545, 20), open = shot.At(500, 20);
    EXPECT_LT(shaded.b, open.b * 6 / 10);
    EXPECT_GT(shaded.b, open.b * 3 / 10);
    // The minimap's dark frame in the upper right, and the ground inside it.
    EXPECT_TRUE(Near(shot, 1140, 30, {32, 37, 26}, 16));
    const Rgb map = shot.At(1140, 240);
    EXPECT_GT(map.g, map.r + 20);
}

}  // namespace
