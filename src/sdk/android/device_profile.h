#pragma once
// A device profile (`hunt --device FILE`): figures the desktop Android classes answer instead of
// the machine's own, and changes to them at moments of the run's clock, so that a low-memory
// device, an older Android or a phone in another country can be played on demand:
//
//   {"SDK_INT": 29, "availMem": 3221225472, "simCountryIso": "us",
//    "changes": [{"at": 60, "availMem": 52428800}]}
//
// Every key is optional and named after the Java member that answers it. Memory figures are in
// bytes, whole numbers from 0 to kMostBytes (maxMemory from 1, as Java's is never 0); SDK_INT is
// from 1 to 1000; the three country texts are texts of at most kMostCountryBytes bytes, or null
// for Java's null. "connected" (true or false) is what the app's utility class answers when asked
// whether the device is online, instead of the machine's own check of its network. "failing" is a
// list of the app's helper classes ("com.halvane.utilities.Utilties",
// "com.halvane.pref.AppPreferences", "com.halvane.AppInitializer") whose every call fails, as a
// broken Android side would, so that the game's handling of it can be played. "changes" is a list
// of at most kMostChanges objects, each with "at", seconds on the run's clock from 0 to
// kMostSeconds, and any of the keys above; a change applies from its moment on, over the profile
// and the changes before it, in the order of their moments.
//
// A profile is read as outside input: a file beyond kMostProfileBytes, a text that is not JSON
// or a value out of its range refuses the whole profile, with one line naming the key, and the
// machine's own figures are served instead; an unknown key is reported and skipped.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"

namespace desktop_android {

inline constexpr std::size_t kMostProfileBytes = 64 * 1024;
inline constexpr std::size_t kMostChanges = 1000;
inline constexpr std::int64_t kMostBytes = std::int64_t{1} << 50;  // a petabyte: no device's
inline constexpr double kMostSeconds = 1e9;
inline constexpr std::size_t kMostCountryBytes = 16;
// The app's helper classes a profile may make fail.
inline constexpr std::string_view kHelperClasses[] = {"com.halvane.utilities.Utilties",
                                                      "com.halvane.pref.AppPreferences",
                                                      "com.halvane.AppInitializer"};

// What a profile sets; what it leaves unset comes from the machine.
struct DeviceFigures {
    std::optional<std::int32_t> sdkInt;
    std::optional<std::int64_t> maxMemory, totalMemory, freeMemory;
    std::optional<std::int64_t> availMem, totalMem;
    // Set to a text, or to Java's null (an inner nullopt).
    std::optional<std::optional<std::string>> simCountryIso, networkCountryIso, localeCountry;
    std::optional<bool> connected;

    // Takes every figure `later` sets.
    void Apply(const DeviceFigures& later);

    friend bool operator==(const DeviceFigures&, const DeviceFigures&) = default;
};

struct DeviceChange {
    double at = 0;  // seconds on the run's clock
    DeviceFigures figures;
};

struct DeviceProfile {
    DeviceFigures figures;
    std::vector<DeviceChange> changes;  // in the order of their moments
    // The app's helper classes whose calls fail, by class name.
    std::vector<std::string> failing;
    // Unknown keys, one line each, for the log.
    std::vector<std::string> warnings;

    // The figures set at `seconds` on the run's clock.
    DeviceFigures At(double seconds) const;
};

// Reads a profile's text; `name` (the file's) starts every failure and warning.
engine::Result<DeviceProfile> ReadDeviceProfile(std::string_view text, std::string_view name);
// Reads the file: a failure is logged with what the run does instead, and the profile is empty;
// warnings are logged too.
DeviceProfile LoadDeviceProfile(const std::filesystem::path& file);

}  // namespace desktop_android
