#pragma once
// One run of the engine on a virtual clock, with a temporary data folder, a log capture and the
// local backend installed as the backend SDK for the run's length. For the tests of the backend's
// clients; the program must link the local backend.

#include <memory>
#include <string>

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "platform/backend_sdk.h"
#include "sdk/backend/local_backend.h"
#include "support/temp_folder.h"

namespace testing_support {

class LocalBackendRun {
  public:
    static constexpr double kDependencyCheckSeconds = 0.1;
    static constexpr const char* kDeviceId = "0123456789abcdef0123456789abcdef";

    // `options.clock` and `options.dataFolder` are filled in; the check takes
    // kDependencyCheckSeconds unless the options say otherwise.
    explicit LocalBackendRun(local_backend::LocalBackend::Options options =
                                 {.dependencyCheckSeconds = kDependencyCheckSeconds})
        : runtime_(clock_, Options(folder_)) {
        options.clock = &clock_;
        options.dataFolder = folder_.path();
        backend_ = std::make_shared<local_backend::LocalBackend>(options);
        backend_sdk::Install(backend_);
    }
    ~LocalBackendRun() { backend_sdk::Install(nullptr); }
    LocalBackendRun(const LocalBackendRun&) = delete;
    LocalBackendRun& operator=(const LocalBackendRun&) = delete;

    engine::VirtualClock& clock() { return clock_; }
    engine::Runtime& runtime() { return runtime_; }
    engine::LogCapture& log() { return log_; }
    local_backend::LocalBackend& backend() { return *backend_; }

    // Advances the clock by `seconds` and runs one frame.
    void Frame(double seconds = 1.0 / 30) {
        clock_.Advance(seconds);
        runtime_.Step();
    }
    // Enough frames for a dependency check started in the first of them to complete and be seen.
    void FramesPastTheCheck() {
        Frame();
        Frame(kDependencyCheckSeconds * 2);
        Frame();
    }

  private:
    static engine::RuntimeOptions Options(const TempFolder& folder) {
        engine::RuntimeOptions options;
        options.app.dataFolder = folder.path();
        options.app.deviceId = kDeviceId;
        return options;
    }

    TempFolder folder_;
    engine::VirtualClock clock_;
    engine::LogCapture log_;
    engine::Runtime runtime_;
    std::shared_ptr<local_backend::LocalBackend> backend_;
};

}  // namespace testing_support
