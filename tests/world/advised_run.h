#pragma once
// A run with the desktop Android classes on a device profile, and a remote configuration that
// reports when the test says: what the memory advisor and its dialog are tested on.

#include <cstdint>
#include <memory>
#include <string>

#include "remote/remote_config_test_loader.h"
#include "sdk/android/system_classes.h"
#include "support/engine_fixture.h"
#include "world/memory_advisor.h"

namespace testing_support {

inline constexpr std::int64_t kMiB = std::int64_t{1} << 20;

// The device's figures, in MiB.
struct Device {
    std::int64_t maxMemory, totalMemory, freeMemory, availMem;
};

inline std::string ProfileOf(const Device& d, const std::string& changes = "") {
    return "{\"maxMemory\": " + std::to_string(d.maxMemory * kMiB) +
           ", \"totalMemory\": " + std::to_string(d.totalMemory * kMiB) +
           ", \"freeMemory\": " + std::to_string(d.freeMemory * kMiB) +
           ", \"availMem\": " + std::to_string(d.availMem * kMiB) +
           ", \"totalMem\": " + std::to_string(8192 * kMiB) + changes + "}";
}

// A run with the desktop Android classes on `profile`, and a remote configuration that reports
// when the test says.
class AdvisedRun : public testing_support::EngineHarness {
  public:
    explicit AdvisedRun(const std::string& profile) {
        auto read = desktop_android::ReadDeviceProfile(profile, "profile");
        EXPECT_TRUE(read) << read.error();
        android::Install(
            desktop_android::MakeDesktopBridge(std::make_shared<const desktop_android::Device>(
                read ? *read : desktop_android::DeviceProfile{}, &clock())));
    }
    ~AdvisedRun() override { android::Install(nullptr); }

    // The advisor after its first frame, which measures.
    Halvane::Quality::MemoryAdvisor& Advisor() {
        auto* advisor = Halvane::Quality::MemoryAdvisor::Instance();
        Frame();
        return *advisor;
    }
    // A remote report with `thresholds` as MemAdvisorMB.
    void Report(const std::string& thresholds) {
        selection.loader().values["MemAdvisorMB"] = thresholds;
        selection.loader().Report(true, 1);
    }

    testing_support::HandLoaderSelection selection;
};

}  // namespace testing_support
