/*
 * Turns the command line into one Options value, or into a failure at the first argument that
 * can't be taken. Plain switches are set directly in the parsing loop; options with a value go
 * through a table of readers, each bound to a field of the same Options object and paired with the
 * text a bad value is answered with. Rules between options are checked after the loop, so the
 * order of arguments doesn't matter to them. The usage text, the names of the value options and
 * the default data folder are also given here.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <type_traits>

#include "app/option_numbers.h"
#include "engine/log.h"

namespace app {

namespace {

// How much of an argument a failure quotes: enough to recognise it.
constexpr std::size_t kQuotedBytes = 64;

// An option's value: how it is read, and what a bad one is told ("" for text).
struct Reader {
    // Returns false to refuse the value. A reader may have written its field by then, as the path
    // reader does, but a refusal ends the parse and the half-filled options are not returned.
    std::function<bool(const std::string&)> read;
    // Goes in parentheses at the end of the failure; with "" the parentheses are left out too.
    std::string expected;
};

// Works on the integer constant, so the bound reads 1000000000; std::to_string of a double would
// add six decimals.
std::string Seconds() {
    return "a number of seconds from 0 to " + std::to_string(kMaxSeconds);
}

}  // namespace

// The ranges and defaults in this text are written by hand, while the failures build theirs from
// the constants in options.h. A changed limit or default has to be changed here as well.
std::string Usage() {
    return "Usage: hunt [options]\n"
           "  --headless            run without a window\n"
           "  --seconds S           stop after S seconds on the run's clock (0 to 1e9)\n"
           "  --frames N            stop after N frames (0 to 1e12)\n"
           "  --real-clock          headless on the real clock (default: a virtual clock)\n"
           "  --fps N               target frame rate, 1 to 1000 (default 30)\n"
           "  --data-dir DIR        data folder (default: $XDG_DATA_HOME/hunt or "
           "~/.local/share/hunt)\n"
           "  --scratch-data        the data folder is scratch: files are replaced whole but\n"
           "                        not synced to the disk\n"
           "  --seed N              seed of the random source (0 to 4294967295)\n"
           "  --script STEPS        drive the screens: \"press Play; wait 2; click Back\"\n"
           "                        (press, click, labels, hold, release, wait, scene, quit,\n"
           "                        push {json})\n"
           "  --autoplay            let the bot play: buy a gun, pick the highest open level, "
           "hunt\n"
           "  --levels N            with --autoplay: quit after N finished levels, 1 to 1e6 "
           "(default 1)\n"
           "  --autoplay-idle       with --autoplay: stand still in the hunt until it fails\n"
           "  --backend-delay S     seconds the local backend's start-up check takes (default "
           "0.2)\n"
           "  --log-file FILE       also write the log to FILE\n"
           "  --remote-config FILE  remote values and the remote-config service's behaviour "
           "(JSON)\n"
           "  --remote-loader L     where remote values come from: backend (default), self\n"
           "                        (the cross-promotion descriptor) or empty (the defaults)\n"
           "  --more-apps-url URL   the more-apps page's list address (default: menu.json's)\n"
           "  --remote-values       print every remote parameter after the first report and "
           "exit\n"
           "  --push FILE           hand the game the push message in FILE (JSON; may be "
           "repeated)\n"
           "  --device FILE         a device profile (JSON): memory, Android version, "
           "countries,\n"
           "                        and their changes over the run\n"
           "  --fullscreen          start the desktop game fullscreen (F11 or Alt+Enter toggles)\n"
           "  --screen WxH          headless: the screen's size in pixels, 1 to 16384 a side\n"
           "                        (default 1280x720)\n"
           "  --dpi N               headless: the screen's dots per inch, 0 to 2000 (default 0,\n"
           "                        none reported)\n"
           "  --screenshot FILE     save the window as a PNG, then quit (with --after)\n"
           "  --after S             take the screenshot after S seconds (default 0; with "
           "--script,\n"
           "                        not before the script has finished)\n"
           "  --ads-sandbox FILE    what the ads sandbox fills, how fast, and what the simulated\n"
           "                        user does (see assets/ads-sandbox.example.json)\n"
           "  --ads-demo [ADS]      debug: the settings panel opens the ads demonstration panel;\n"
           "                        ADS also shows test ads at start: interstitial, rewarded,\n"
           "                        appOpen, banner[:POSITION], rectangle[:POSITION], "
           "comma-separated\n"
           "  --bindings            print the controls of every device and exit\n"
           "  --help                this text\n"
           "\n"
           "       hunt lint-remote FILE\n"
           "  checks a remote-config file against the catalogue of remote parameters: one line\n"
           "  per finding, exit code 1 on an error, 2 when FILE can't be read as JSON\n";
}

namespace {

// The ads debug switch, whose value is optional: the only option read outside the table below.
constexpr const char* kAdsDemoOption = "--ads-demo";

// ReadInRange deduces a single number type from the value and both bounds, so the bound must be a
// double like the fields it limits. A billion is exact in a double.
constexpr double kLongest = static_cast<double>(kMaxSeconds);

// The options that take a value, each with the reader that takes it into `o`. The readers keep
// `o` (and only `o`) by reference: this function's own locals are gone when they run.
std::map<std::string, Reader> ValueReaders(Options& o) {
    // `into` refers to a field of the Options object, not to a local, so the reader made here
    // still works once this lambda and ValueReaders have returned.
    const auto text = [](std::filesystem::path& into) {
        return Reader{[&into](const std::string& v) {
                          into = v;
                          return !v.empty();
                      },
                      ""};
    };
    return {
        {"--seconds",
         {[&](const std::string& v) {
              // The field is an optional, which ReadInRange can't fill, so the number is read into
              // a plain double first. "0" is a set budget of no seconds, which differs from an
              // option not given.
              double s = 0;
              if (!ReadInRange(v, s, 0.0, kLongest)) return false;
              o.seconds = s;
              return true;
          },
          Seconds()}},
        {"--frames",
         {[&](const std::string& v) {
              // The limit is 10^12, beyond 32 bits, hence long long here and in the 0LL bound.
              long long n = 0;
              if (!ReadInRange(v, n, 0LL, kMaxFrames)) return false;
              o.frames = n;
              return true;
          },
          WholeNumber(0, kMaxFrames)}},
        {"--fps",
         {[&](const std::string& v) { return ReadInRange(v, o.fps, 1, kMaxFps); },
          WholeNumber(1, kMaxFps)}},
        {"--data-dir", text(o.dataDir)},
        {"--seed",
         {[&](const std::string& v) {
              // For an unsigned type std::from_chars accepts no minus sign, so "-1" is refused
              // instead of wrapping round, and 4294967296 is refused as out of range.
              return ReadInRange(v, o.seed, std::uint32_t{0},
                                 std::numeric_limits<std::uint32_t>::max());
          },
          WholeNumber(0, std::numeric_limits<std::uint32_t>::max())}},
        {"--script",
         {[&](const std::string& v) {
              // An empty script is accepted, unlike an empty path, and equals the default. The
              // steps are not checked here; in a headless run the driver's Parse does that.
              o.script = v;
              return true;
          },
          ""}},
        {"--levels",
         {[&](const std::string& v) { return ReadInRange(v, o.levels, 1, kMaxLevels); },
          WholeNumber(1, kMaxLevels)}},
        {"--backend-delay",
         {[&](const std::string& v) { return ReadInRange(v, o.backendDelay, 0.0, kLongest); },
          Seconds()}},
        {"--screenshot", text(o.screenshot)},
        {"--after",
         {[&](const std::string& v) { return ReadInRange(v, o.screenshotAfter, 0.0, kLongest); },
          Seconds()}},
        {"--log-file", text(o.logFile)},
        {"--remote-config", text(o.remoteConfig)},
        {"--push",
         {[&](const std::string& v) {
              if (v.empty()) return false;
              // Adds to the list, so repeated --push options keep their order. For the other
              // options in this table a later value replaces the earlier one.
              o.pushFiles.emplace_back(v);
              return true;
          },
          ""}},
        {"--remote-loader",
         {[&](const std::string& v) {
              static const std::map<std::string, RemoteLoader> kLoaders = {
                  {"backend", RemoteLoader::Backend},
                  {"self", RemoteLoader::Self},
                  {"empty", RemoteLoader::Empty}};
              // The match is exact, case included: "Self" is refused.
              const auto found = kLoaders.find(v);
              if (found == kLoaders.end()) return false;
              o.remoteLoader = found->second;
              return true;
          },
          "backend, self or empty"}},
        {"--more-apps-url",
         {[&](const std::string& v) {
              if (v.empty()) return false;
              o.moreAppsUrl = v;
              return true;
          },
          ""}},
        {"--device", text(o.device)},
        {"--screen",
         {[&](const std::string& v) {
              // Splits at the first 'x': "1280x720" gives 1280 and 720. In "1280x720x2" the second
              // part is "720x2", which is refused because a number must use up its whole text.
              const auto x = v.find('x');
              if (x == std::string::npos) return false;
              int width = 0, height = 0;
              if (!ReadInRange(v.substr(0, x), width, 1, kMaxScreenSide) ||
                  !ReadInRange(v.substr(x + 1), height, 1, kMaxScreenSide)) {
                  return false;
              }
              // Both sides are stored only after both have been read, so width and height are set
              // together; the check in ParseOptions relies on this and looks at the width alone.
              o.screenWidth = width;
              o.screenHeight = height;
              return true;
          },
          "WIDTHxHEIGHT in pixels, each a whole number from 1 to " +
              std::to_string(kMaxScreenSide)}},
        {"--dpi",
         {[&](const std::string& v) {
              // Read as a float, so fractions such as 160.5 are accepted. "0" sets the option too,
              // and therefore still counts as --dpi given in the check after the parsing loop.
              float dpi = 0;
              if (!ReadInRange(v, dpi, 0.0f, static_cast<float>(kMaxDpi))) return false;
              o.dpi = dpi;
              return true;
          },
          "a number from 0 to " + std::to_string(kMaxDpi)}},
        {"--ads-sandbox", text(o.adsSandbox)},
    };
}

}  // namespace

std::vector<std::string> ValueOptionNames() {
    // Needed only because the readers must be bound to some object; the table is built for its
    // keys and no reader is called. Names come out in the map's sorted order after --ads-demo, and
    // a new table entry appears here by itself.
    Options unused;
    std::vector<std::string> names{kAdsDemoOption};
    for (const auto& entry : ValueReaders(unused)) names.push_back(entry.first);
    return names;
}

engine::Result<Options> ParseOptions(const std::vector<std::string>& arguments) {
    Options o;
    // The readers write straight into `o`, so it must stay the same object, declared before the
    // table, for as long as they are called.
    const std::map<std::string, Reader> withValue = ValueReaders(o);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--headless") {
            o.headless = true;
        } else if (argument == "--autoplay") {
            o.autoplay = true;
        } else if (argument == "--autoplay-idle") {
            // Standing still is a way for the bot to play, so this switch turns the bot on by
            // itself.
            o.autoplay = o.autoplayIdle = true;
        } else if (argument == "--scratch-data") {
            o.scratchData = true;
        } else if (argument == "--real-clock") {
            o.realClock = true;
        } else if (argument == "--fullscreen") {
            o.fullscreen = true;
        } else if (argument == "--remote-values") {
            o.remoteValues = true;
        } else if (argument == kAdsDemoOption) {
            // The debug switch, and with a value the test ads to ask for at start: a value is
            // the next argument unless that is an option.
            o.adsDemoPanel = true;
            // rfind with position 0 tests only the start of the argument. "--ads-demo banner"
            // takes "banner" as the value and steps over it, while "--ads-demo --fullscreen"
            // leaves --fullscreen to the next round of the loop.
            if (i + 1 < arguments.size() && arguments[i + 1].rfind("--", 0) != 0) {
                const std::string& value = arguments[++i];
                auto ads = ParseAdsDemo(value);
                if (!ads) {
                    return engine::Failure{"bad value for " + std::string(kAdsDemoOption) + ": '" +
                                           engine::OneLine(value, kQuotedBytes) +
                                           "' (formats separated by commas: interstitial, "
                                           "rewarded, appOpen, banner[:POSITION], "
                                           "rectangle[:POSITION])"};
                }
                o.adsDemo = std::move(ads).value();
            }
        } else if (argument == "--bindings") {
            o.bindings = true;
        } else if (argument == "--help" || argument == "-h") {
            o.help = true;
        } else if (const auto reader = withValue.find(argument); reader != withValue.end()) {
            // Unlike --ads-demo, these options take the next argument whatever it looks like:
            // "--fps --headless" fails with a bad value '--headless' and does not report a missing
            // one.
            if (i + 1 >= arguments.size()) return engine::Failure{argument + " needs a value"};
            const std::string& value = arguments[++i];
            if (!reader->second.read(value)) {
                const std::string& expected = reader->second.expected;
                return engine::Failure{"bad value for " + argument + ": '" +
                                       engine::OneLine(value, kQuotedBytes) + "'" +
                                       (expected.empty() ? "" : " (" + expected + ")")};
            }
        } else {
            // Bare words end here as well, since no positional arguments are taken; main handles
            // its subcommands before it calls this.
            return engine::Failure{"unknown option '" + engine::OneLine(argument, kQuotedBytes) +
                                   "'"};
        }
    }
    // The window's screen is the window's: its size, and the density of the phone it stands for.
    if (!o.headless && !o.remoteValues && (o.screenWidth || o.dpi)) {
        // Both tests ask whether the option was given, not whether it is zero. With --screen and
        // --dpi both present the failure names --screen; it names --dpi only when that stands
        // alone.
        return engine::Failure{std::string(o.dpi && !o.screenWidth ? "--dpi" : "--screen") +
                               " is for --headless: the window's screen is the window's"};
    }
    // Covers only a --headless given by the user. When main falls back to headless for want of a
    // window, parsing is over, and main refuses the screenshot itself.
    if (o.headless && !o.screenshot.empty()) {
        return engine::Failure{"--screenshot needs the window: it can't be used with --headless"};
    }
    return o;
}

std::filesystem::path DefaultDataFolder() {
    // A variable that is set but empty counts as unset; otherwise the result would be the relative
    // path "hunt".
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "hunt";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "hunt";
    }
    // Relative, so without either variable the data folder depends on the directory the program is
    // started from.
    return "hunt-data";
}

}  // namespace app
