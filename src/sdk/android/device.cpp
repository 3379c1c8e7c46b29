#include "sdk/android/device.h"

#include <algorithm>

#include <utility>

#include "engine/log.h"
#include "engine/outside_number.h"
#include "platform/android.h"

namespace desktop_android {

namespace {

std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// "availMem 52428800, simCountryIso null": what a change sets, for its log line.
std::string Describe(const DeviceFigures& figures) {
    std::string shown;
    const auto add = [&](const char* key, const std::string& value) {
        if (!shown.empty()) shown += ", ";
        shown += std::string(key) + " " + value;
    };
    const auto number = [&](const char* key, const auto& value) {
        if (value) add(key, std::to_string(*value));
    };
    const auto text = [&](const char* key, const std::optional<std::optional<std::string>>& value) {
        if (value) add(key, *value ? "\"" + engine::OneLine(**value, 32) + "\"" : "null");
    };
    number("SDK_INT", figures.sdkInt);
    number("maxMemory", figures.maxMemory);
    number("totalMemory", figures.totalMemory);
    number("freeMemory", figures.freeMemory);
    number("availMem", figures.availMem);
    number("totalMem", figures.totalMem);
    text("simCountryIso", figures.simCountryIso);
    text("networkCountryIso", figures.networkCountryIso);
    text("localeCountry", figures.localeCountry);
    if (figures.connected) add("connected", *figures.connected ? "true" : "false");
    return shown.empty() ? "nothing" : shown;
}

}  // namespace

Device::Device(DeviceProfile profile, const engine::Clock* clock)
    : profile_(std::move(profile)), clock_(clock) {}

DeviceFigures Device::Current() const {
    const double now = clock_ ? clock_->Now() : 0.0;
    for (; changesLogged_ < profile_.changes.size(); ++changesLogged_) {
        const DeviceChange& change = profile_.changes[changesLogged_];
        if (change.at > now) break;
        engine::LogInfo("Device profile: from " + engine::ShowNumber(change.at) +
                        " s on the run's clock: " + Describe(change.figures));
    }
    return profile_.At(now);
}

std::int32_t Device::SdkInt() const {
    return Current().sdkInt.value_or(kDesktopSdkInt);
}

RuntimeFigures Device::Runtime() const {
    const DeviceFigures figures = Current();
    RuntimeFigures runtime;
    if (!figures.maxMemory || !figures.totalMemory || !figures.freeMemory) {
        runtime = MachineRuntime();
    }
    runtime.maxMemory = figures.maxMemory.value_or(runtime.maxMemory);
    runtime.totalMemory = figures.totalMemory.value_or(runtime.totalMemory);
    runtime.freeMemory = figures.freeMemory.value_or(runtime.freeMemory);
    return runtime;
}

MemoryInfoFigures Device::MemoryInfo() const {
    const DeviceFigures figures = Current();
    if (figures.availMem && figures.totalMem) {
        return {.availMem = *figures.availMem, .totalMem = *figures.totalMem};
    }
    const engine::Result<MemoryInfoFigures> machine = MachineMemoryInfo();
    if (!machine) {
        throw android::JavaException(
            "java.lang.RuntimeException",
            "the system's memory information can't be read: " + machine.error());
    }
    return {.availMem = figures.availMem.value_or(machine->availMem),
            .totalMem = figures.totalMem.value_or(machine->totalMem)};
}

namespace {

bool StillFresh(const std::optional<std::chrono::steady_clock::time_point>& readAt,
                std::chrono::steady_clock::time_point now) {
    return readAt && now - *readAt < Device::kMachineReadingLasts;
}

}  // namespace

RuntimeFigures Device::MachineRuntime() const {
    const std::lock_guard lock(readingMutex_);
    const RealClock::time_point now = RealClock::now();
    if (!StillFresh(runtimeReadAt_, now)) {
        runtimeReading_ = ReadProcessRuntime();
        runtimeReadAt_ = now;
    }
    return runtimeReading_;
}

engine::Result<MemoryInfoFigures> Device::MachineMemoryInfo() const {
    const std::lock_guard lock(readingMutex_);
    const RealClock::time_point now = RealClock::now();
    if (StillFresh(memoryInfoReadAt_, now)) return memoryInfoReading_;
    // A failed reading is not kept: the next ask tries again.
    engine::Result<MemoryInfoFigures> read = ReadMemInfo();
    if (read) {
        memoryInfoReading_ = *read;
        memoryInfoReadAt_ = now;
    }
    return read;
}

bool Device::Connected() const {
    if (auto set = Current().connected) return *set;
    return MachineHasNetwork();
}

bool Device::Failing(std::string_view className) const {
    return std::find(profile_.failing.begin(), profile_.failing.end(), className) !=
           profile_.failing.end();
}

std::optional<std::string> Device::SimCountryIso() const {
    if (auto set = Current().simCountryIso) return *set;
    return Lower(EnvironmentCountry());
}

std::optional<std::string> Device::NetworkCountryIso() const {
    if (auto set = Current().networkCountryIso) return *set;
    return Lower(EnvironmentCountry());
}

std::optional<std::string> Device::LocaleCountry() const {
    if (auto set = Current().localeCountry) return *set;
    return EnvironmentCountry();
}

}  // namespace desktop_android
