// The command line on any bytes, split into arguments at NUL bytes (an argument can hold any
// other byte): it gives options whose every number is finite and in the range the options
// document, or one printable line that names the option or the argument it could not take.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"
#include "fuzz_arguments.h"
#include "fuzz_check.h"

namespace {

bool InRange(double value, double low, double high) {
    return std::isfinite(value) && value >= low && value <= high;
}

// Whether the failure names an option of the command line, or quotes the argument it did not
// know.
bool NamesWhatWasRefused(const std::string& error) {
    if (error.starts_with("unknown option '")) return true;
    static const std::vector<std::string> kOptions = app::ValueOptionNames();
    for (const std::string& option : kOptions) {
        if (error.starts_with(option + " ") ||
            error.starts_with("bad value for " + option + ": '")) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> arguments = ArgumentsOf(data, size);
    const auto parsed = app::ParseOptions(arguments);
    if (!parsed) {
        const std::string& error = parsed.error();
        HUNT_FUZZ_CHECK(!error.empty() && error.size() <= 300, "a failure says why, briefly");
        for (const char c : error) {
            HUNT_FUZZ_CHECK(
                c != '\n' && c != '\r' && (static_cast<unsigned char>(c) >= 0x20) && c != 0x7f,
                "a failure is one printable line");
        }
        HUNT_FUZZ_CHECK(NamesWhatWasRefused(error), "a failure names the option it refused");
        return 0;
    }
    const app::Options& o = *parsed;
    const auto longest = static_cast<double>(app::kMaxSeconds);
    if (o.seconds) HUNT_FUZZ_CHECK(InRange(*o.seconds, 0, longest), "--seconds in range");
    if (o.frames) {
        HUNT_FUZZ_CHECK(*o.frames >= 0 && *o.frames <= app::kMaxFrames, "--frames in range");
    }
    HUNT_FUZZ_CHECK(o.fps == -1 || (o.fps >= 1 && o.fps <= app::kMaxFps), "--fps in range");
    HUNT_FUZZ_CHECK(o.levels >= 1 && o.levels <= app::kMaxLevels, "--levels in range");
    HUNT_FUZZ_CHECK(InRange(o.backendDelay, 0, longest), "--backend-delay in range");
    HUNT_FUZZ_CHECK(InRange(o.screenshotAfter, 0, longest), "--after in range");
    HUNT_FUZZ_CHECK(!(o.headless && !o.screenshot.empty()), "no screenshot without the window");
    HUNT_FUZZ_CHECK(o.adsDemo.size() <= 16, "--ads-demo asks for at most 16 ads");
    HUNT_FUZZ_CHECK(o.adsDemo.empty() || o.adsDemoPanel, "test ads come with the debug switch");
    HUNT_FUZZ_CHECK(o.screenWidth.has_value() == o.screenHeight.has_value(), "--screen sets both");
    if (o.screenWidth) {
        HUNT_FUZZ_CHECK(*o.screenWidth >= 1 && *o.screenWidth <= app::kMaxScreenSide &&
                            *o.screenHeight >= 1 && *o.screenHeight <= app::kMaxScreenSide,
                        "--screen in range");
    }
    if (o.dpi) HUNT_FUZZ_CHECK(InRange(*o.dpi, 0, app::kMaxDpi), "--dpi in range");
    HUNT_FUZZ_CHECK(o.headless || o.remoteValues || (!o.screenWidth && !o.dpi),
                    "the window's screen is the window's");
    return 0;
}
