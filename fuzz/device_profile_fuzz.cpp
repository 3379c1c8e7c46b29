// The device profile reader on any bytes: it refuses with one line, or gives a profile whose
// every figure is within its range and whose changes are in the order of their moments, so that
// the Android classes never serve a figure a device can't have, and that makes only the app's
// helper classes fail. Reading is the same every time.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "sdk/android/device_profile.h"

namespace {

using desktop_android::DeviceFigures;

bool InRange(const std::optional<std::int64_t>& bytes, std::int64_t least) {
    return !bytes || (*bytes >= least && *bytes <= desktop_android::kMostBytes);
}

bool CountryFits(const std::optional<std::optional<std::string>>& country) {
    return !country || !*country || (*country)->size() <= desktop_android::kMostCountryBytes;
}

bool Sound(const DeviceFigures& figures) {
    return (!figures.sdkInt || (*figures.sdkInt >= 1 && *figures.sdkInt <= 1000)) &&
           InRange(figures.maxMemory, 1) && InRange(figures.totalMemory, 0) &&
           InRange(figures.freeMemory, 0) && InRange(figures.availMem, 0) &&
           InRange(figures.totalMem, 0) && CountryFits(figures.simCountryIso) &&
           CountryFits(figures.networkCountryIso) && CountryFits(figures.localeCountry);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto profile = desktop_android::ReadDeviceProfile(text, "fuzz");
    const auto again = desktop_android::ReadDeviceProfile(text, "fuzz");
    HUNT_FUZZ_CHECK(static_cast<bool>(profile) == static_cast<bool>(again), "the same answer");
    if (!profile) {
        HUNT_FUZZ_CHECK(profile.error().find('\n') == std::string::npos, "a one-line failure");
        HUNT_FUZZ_CHECK(profile.error() == again.error(), "the same failure");
        return 0;
    }
    HUNT_FUZZ_CHECK(Sound(profile->figures), "the profile's figures within their ranges");
    HUNT_FUZZ_CHECK(profile->changes.size() <= desktop_android::kMostChanges, "capped changes");
    double last = 0;
    for (const auto& change : profile->changes) {
        HUNT_FUZZ_CHECK(change.at >= last && change.at <= desktop_android::kMostSeconds,
                        "changes in the order of their moments, within the run");
        last = change.at;
        HUNT_FUZZ_CHECK(Sound(change.figures), "a change's figures within their ranges");
        HUNT_FUZZ_CHECK(Sound(profile->At(change.at)), "the figures at a change");
    }
    HUNT_FUZZ_CHECK(profile->failing.size() <= std::size(desktop_android::kHelperClasses),
                    "at most the helper classes fail");
    for (const auto& name : profile->failing) {
        HUNT_FUZZ_CHECK(std::find(std::begin(desktop_android::kHelperClasses),
                                  std::end(desktop_android::kHelperClasses),
                                  name) != std::end(desktop_android::kHelperClasses),
                        "only the app's helper classes fail");
    }
    for (const auto& warning : profile->warnings) {
        HUNT_FUZZ_CHECK(warning.find('\n') == std::string::npos, "one-line warnings");
    }
    HUNT_FUZZ_CHECK(
        profile->figures == again->figures && profile->changes.size() == again->changes.size(),
        "the same profile");
    return 0;
}
