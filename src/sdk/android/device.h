#pragma once
// The device the desktop Android classes describe: the machine's own figures
// (sdk/android/machine_figures.h), with a device profile's over them as the run's clock reaches
// each of its changes. The process's heap and the system's memory are the machine's of the
// moment: a reading is used again only within kMachineReadingLasts of real time.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/clock.h"
#include "sdk/android/device_profile.h"
#include "sdk/android/machine_figures.h"

namespace desktop_android {

// The API level the desktop answers when no profile sets one: Android 14.
inline constexpr std::int32_t kDesktopSdkInt = 34;

class Device {
  public:
    // The machine's figures change slowly, while the memory advisor asks for them every second
    // of the run's clock, which a virtual clock passes in a fraction of a millisecond: reading
    // the kernel's memory lines and walking the allocator's heap for each ask cost more than the
    // frames between them. Runs on the real clock read afresh at every ask.
    static constexpr std::chrono::milliseconds kMachineReadingLasts{100};

    // `clock`: the run's clock, which must outlive the device; null reads the profile as at 0 s.
    Device(DeviceProfile profile, const engine::Clock* clock);

    std::int32_t SdkInt() const;
    RuntimeFigures Runtime() const;
    // Raises JavaException when the profile leaves a figure to the machine and the machine's
    // can't be read.
    MemoryInfoFigures MemoryInfo() const;
    // Lower case as Android gives them unless the profile says otherwise: the profile's, else
    // the country of the user's locale; null only when the profile says so.
    std::optional<std::string> SimCountryIso() const;
    std::optional<std::string> NetworkCountryIso() const;
    // Upper case, as java.util.Locale gives it: the profile's, else the user's locale's.
    std::optional<std::string> LocaleCountry() const;
    // Whether the device is online: the profile's answer, else the machine's own check.
    bool Connected() const;
    // Whether the profile makes every call of that helper class fail.
    bool Failing(std::string_view className) const;

  private:
    // The profile's figures now; a change reached for the first time is logged.
    DeviceFigures Current() const;

    // The machine's own figures, read afresh once the last reading is too old.
    RuntimeFigures MachineRuntime() const;
    engine::Result<MemoryInfoFigures> MachineMemoryInfo() const;

    DeviceProfile profile_;
    const engine::Clock* clock_;
    mutable std::size_t changesLogged_ = 0;
    // The last readings of the machine, and when they were made; asks may come from any thread.
    using RealClock = std::chrono::steady_clock;
    mutable std::mutex readingMutex_;
    mutable std::optional<RealClock::time_point> runtimeReadAt_, memoryInfoReadAt_;
    mutable RuntimeFigures runtimeReading_;
    mutable MemoryInfoFigures memoryInfoReading_;
};

}  // namespace desktop_android
