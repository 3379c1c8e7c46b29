#pragma once
// The command line of `hunt`.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/ads_demo.h"
#include "engine/result.h"

namespace app {

// The ranges of the command line's numbers; a value outside its range, NaN or infinite is a bad
// command line. Times are on the run's clock, at most a billion seconds (about 32 years), which
// keeps a frame's length well above the rounding of the clock's sum of frame times.
inline constexpr long long kMaxSeconds = 1'000'000'000;  // --seconds, --after, --backend-delay
inline constexpr int kMaxFps = 1000;                     // --fps, from 1
// --frames: as many as the longest run has at the highest frame rate.
inline constexpr long long kMaxFrames = kMaxSeconds * kMaxFps;
inline constexpr int kMaxLevels = 1'000'000;  // --levels, from 1
// --screen: each side from 1 pixel to 16384, beyond the largest phone or monitor; --dpi up to
// 2000, beyond the densest phone screen, 0 for a screen that reports none.
inline constexpr int kMaxScreenSide = 16384;
inline constexpr int kMaxDpi = 2000;
// --seed takes any 32-bit unsigned number.

enum class RemoteLoader { Backend, Self, Empty };

struct Options {
    bool headless = false;
    std::optional<double> seconds;    // stop after this many seconds on the run's clock
    std::optional<long long> frames;  // stop after this many frames
    bool realClock = false;           // headless on the real clock instead of the virtual one
    int fps = -1;                     // target frame rate; -1 = the engine's default
    std::filesystem::path dataDir;    // empty = the user's data folder for the app
    bool scratchData = false;         // its files are replaced whole but not synced to the disk
    std::uint32_t seed = 0;
    std::string script;             // scripted driver steps, see ScriptedDriver
    bool autoplay = false;          // the bot plays, see AutoplayBot
    bool autoplayIdle = false;      // the bot stands still in the hunt
    int levels = 1;                 // levels the bot finishes before it quits
    double backendDelay = 0.2;      // seconds the local backend's dependency check takes
    std::filesystem::path logFile;  // also write the log here
    // What the local backend's remote-configuration server holds and how it behaves; empty:
    // every fetch succeeds with no remote values.
    std::filesystem::path remoteConfig;
    // Where the remote values come from: the backend (as the game ships), the cross-promotion
    // descriptor's remote-data section, or nowhere (the defaults at once).
    RemoteLoader remoteLoader = RemoteLoader::Backend;
    // The more-apps page's list address instead of the scene's; empty: the scene's.
    std::string moreAppsUrl;
    bool remoteValues = false;  // print the remote parameters after the first report and exit
    // Push messages handed to the game once its messaging is up; --push may be given many times.
    std::vector<std::filesystem::path> pushFiles;
    std::filesystem::path device;  // a device profile for the Android classes; empty: none
    bool help = false;
    bool bindings = false;  // print the control bindings and exit
    // The desktop game: save the window as a PNG here once `screenshotAfter` seconds have passed
    // on the run's clock (and a script, if any, has finished), then quit.
    std::filesystem::path screenshot;
    double screenshotAfter = 0;
    bool fullscreen = false;  // start the window fullscreen
    // Headless: the screen the game is laid out for, in pixels and dots per inch (the window's
    // own otherwise). Unset: the engine's, 1280 × 720 reporting no density.
    std::optional<int> screenWidth, screenHeight;
    std::optional<float> dpi;
    // The ads sandbox's file (sdk/ads/sandbox_config.h); empty: every unit fills.
    std::filesystem::path adsSandbox;
    // The ads debug switch (--ads-demo): the settings panel opens the ads demonstration panel.
    bool adsDemoPanel = false;
    // Test ads asked for at start (app/ads_demo.h), --ads-demo's value; empty: none.
    std::vector<DemoAd> adsDemo;
};

// The options, or a one-line failure that names the option or the argument not understood, and
// for a number its range ("bad value for --fps: '0' (a whole number from 1 to 1000)"). A value
// quoted in it is written out as the log writes text (engine::OneLine) and cut short.
engine::Result<Options> ParseOptions(const std::vector<std::string>& arguments);
std::string Usage();
// The options that take a value (--ads-demo's is optional), as ParseOptions reads them: the names
// its failures start with, besides "unknown option".
std::vector<std::string> ValueOptionNames();

// $XDG_DATA_HOME/hunt, else ~/.local/share/hunt, else ./hunt-data.
std::filesystem::path DefaultDataFolder();

}  // namespace app
