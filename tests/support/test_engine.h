#pragma once
// An engine on a virtual clock with its own temporary data folder: what most engine tests need.

#include "engine/clock.h"
#include "engine/runtime.h"
#include "support/temp_folder.h"

namespace testing_support {

class TestEngine {
  public:
    TestEngine() : runtime_(clock_, Options(folder_)) {}

    engine::Runtime& runtime() { return runtime_; }
    engine::VirtualClock& clock() { return clock_; }
    const TempFolder& folder() const { return folder_; }

  private:
    static engine::RuntimeOptions Options(const TempFolder& folder) {
        engine::RuntimeOptions options;
        options.app.dataFolder = folder.path();
        return options;
    }

    TempFolder folder_;
    engine::VirtualClock clock_;
    engine::Runtime runtime_;
};

}  // namespace testing_support
