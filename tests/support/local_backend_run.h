#pragma once
// The engine harness with the local backend installed as the backend SDK for the run's length, on
// the run's clock and data folder. For the tests of the backend's clients; the program must link
// the local backend.

#include <memory>
#include <string>
#include <vector>

#include "platform/backend_sdk.h"
#include "sdk/backend/local_backend.h"
#include "support/engine_fixture.h"

namespace testing_support {

class LocalBackendRun : public EngineHarness {
  public:
    static constexpr double kDependencyCheckSeconds = 0.1;

    // `options.clock` and `options.dataFolder` are filled in; the check takes
    // kDependencyCheckSeconds unless the options say otherwise.
    explicit LocalBackendRun(local_backend::LocalBackend::Options options = {
                                 .dependencyCheckSeconds = kDependencyCheckSeconds}) {
        options.clock = &clock();
        options.dataFolder = dataFolder();
        backend_ = std::make_shared<local_backend::LocalBackend>(options);
        backend_sdk::Install(backend_);
    }
    ~LocalBackendRun() override { backend_sdk::Install(nullptr); }

    local_backend::LocalBackend& backend() { return *backend_; }

    // Enough frames for a dependency check started in the first of them to complete and be seen.
    void FramesPastTheCheck() {
        Frame();
        Frame(kDependencyCheckSeconds * 2);
        Frame();
    }

  private:
    std::shared_ptr<local_backend::LocalBackend> backend_;
};

// The names of the events `backend` received, in order.
inline std::vector<std::string> EventNames(const local_backend::LocalBackend& backend) {
    std::vector<std::string> names;
    for (const auto& event : backend.RecordedEvents()) names.push_back(event.name);
    return names;
}

// The outcomes the tables of dependency checks cover: available, two ways of being unavailable, and
// a check that fails.
struct DependencyOutcome {
    const char* label;
    backend_sdk::DependencyStatus result;
    bool fails;  // the check fails instead of reporting `result`
};
inline constexpr DependencyOutcome kDependencyOutcomes[] = {
    {"available", backend_sdk::DependencyStatus::Available, false},
    {"missing", backend_sdk::DependencyStatus::UnavailableMissing, false},
    {"update required", backend_sdk::DependencyStatus::UnavailableUpdateRequired, false},
    {"fault", backend_sdk::DependencyStatus::Available, true},
};

}  // namespace testing_support
