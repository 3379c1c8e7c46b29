#pragma once
// A run with the desktop Android classes, the app's helper classes among them, on a device
// profile: what the device utilities are tested on. The Android side's toasts, links and
// initializer calls are read from `side`.

#include <memory>
#include <string>

#include "sdk/android/app_helper_classes.h"
#include "sdk/android/system_classes.h"
#include "support/engine_fixture.h"

namespace testing_support {

class DeviceRun : public EngineHarness {
  public:
    explicit DeviceRun(const std::string& profile = "{}") { Install(profile); }
    ~DeviceRun() override { android::Install(nullptr); }

    // A fresh Android side on the same data folder, as the next process would find it.
    void Install(const std::string& profile) {
        auto read = desktop_android::ReadDeviceProfile(profile, "profile");
        EXPECT_TRUE(read) << read.error();
        auto device = std::make_shared<const desktop_android::Device>(
            read ? *read : desktop_android::DeviceProfile{}, &clock());
        auto bridge = desktop_android::MakeDesktopBridge(device);
        side = std::make_shared<desktop_android::AppSide>(&clock());
        desktop_android::RegisterAppHelperClasses(*bridge, device, side, dataFolder());
        android::Install(bridge);
    }

    std::shared_ptr<desktop_android::AppSide> side;
};

}  // namespace testing_support
