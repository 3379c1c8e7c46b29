#include "app/options.h"

#include <charconv>
#include <cstdlib>
#include <functional>
#include <map>

namespace app {

namespace {

template <class Number>
bool ParseNumber(const std::string& text, Number& out) {
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && rest == end;
}

}  // namespace

std::string Usage() {
    return "Usage: hunt [options]\n"
           "  --headless            run without a window\n"
           "  --seconds S           stop after S seconds on the run's clock\n"
           "  --frames N            stop after N frames\n"
           "  --real-clock          headless on the real clock (default: a virtual clock)\n"
           "  --fps N               target frame rate (default 30)\n"
           "  --data-dir DIR        data folder (default: $XDG_DATA_HOME/hunt or "
           "~/.local/share/hunt)\n"
           "  --seed N              seed of the random source\n"
           "  --script STEPS        drive the screens: \"press Play; wait 2; click Back\"\n"
           "                        (press, click, labels, hold, release, wait, scene, quit)\n"
           "  --autoplay            let the bot play: buy a gun, pick the highest open level, "
           "hunt\n"
           "  --levels N            with --autoplay: quit after N finished levels (default 1)\n"
           "  --autoplay-idle       with --autoplay: stand still in the hunt until it fails\n"
           "  --backend-delay S     seconds the local backend's start-up check takes (default "
           "0.2)\n"
           "  --log-file FILE       also write the log to FILE\n"
           "  --fullscreen          start the desktop game fullscreen (F11 or Alt+Enter toggles)\n"
           "  --screenshot FILE     save the window as a PNG, then quit (with --after)\n"
           "  --after S             take the screenshot after S seconds (default 0; with "
           "--script,\n"
           "                        not before the script has finished)\n"
           "  --bindings            print the controls of every device and exit\n"
           "  --help                this text\n";
}

engine::Result<Options> ParseOptions(const std::vector<std::string>& arguments) {
    Options o;
    using Reader = std::function<bool(const std::string&)>;
    const std::map<std::string, Reader> withValue = {
        {"--seconds",
         [&](const std::string& v) {
             double s = 0;
             if (!ParseNumber(v, s) || s < 0) return false;
             o.seconds = s;
             return true;
         }},
        {"--frames",
         [&](const std::string& v) {
             long long n = 0;
             if (!ParseNumber(v, n) || n < 0) return false;
             o.frames = n;
             return true;
         }},
        {"--fps", [&](const std::string& v) { return ParseNumber(v, o.fps) && o.fps > 0; }},
        {"--data-dir",
         [&](const std::string& v) {
             o.dataDir = v;
             return !v.empty();
         }},
        {"--seed", [&](const std::string& v) { return ParseNumber(v, o.seed); }},
        {"--script",
         [&](const std::string& v) {
             o.script = v;
             return true;
         }},
        {"--levels",
         [&](const std::string& v) { return ParseNumber(v, o.levels) && o.levels > 0; }},
        {"--backend-delay",
         [&](const std::string& v) {
             return ParseNumber(v, o.backendDelay) && o.backendDelay >= 0;
         }},
        {"--screenshot",
         [&](const std::string& v) {
             o.screenshot = v;
             return !v.empty();
         }},
        {"--after",
         [&](const std::string& v) {
             return ParseNumber(v, o.screenshotAfter) && o.screenshotAfter >= 0;
         }},
        {"--log-file",
         [&](const std::string& v) {
             o.logFile = v;
             return !v.empty();
         }},
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--headless") {
            o.headless = true;
        } else if (argument == "--autoplay") {
            o.autoplay = true;
        } else if (argument == "--autoplay-idle") {
            o.autoplay = o.autoplayIdle = true;
        } else if (argument == "--real-clock") {
            o.realClock = true;
        } else if (argument == "--fullscreen") {
            o.fullscreen = true;
        } else if (argument == "--bindings") {
            o.bindings = true;
        } else if (argument == "--help" || argument == "-h") {
            o.help = true;
        } else if (const auto reader = withValue.find(argument); reader != withValue.end()) {
            if (i + 1 >= arguments.size()) return engine::Failure{argument + " needs a value"};
            if (!reader->second(arguments[++i])) {
                return engine::Failure{"bad value for " + argument + ": '" + arguments[i] + "'"};
            }
        } else {
            return engine::Failure{"unknown option '" + argument + "'"};
        }
    }
    if (o.headless && !o.screenshot.empty()) {
        return engine::Failure{"--screenshot needs the window: it can't be used with --headless"};
    }
    return o;
}

std::filesystem::path DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "hunt";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "hunt";
    }
    return "hunt-data";
}

}  // namespace app
