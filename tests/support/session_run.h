#pragma once
// The engine harness running the program's own session (the runtime, the local backend and the
// game's scenes as `hunt` puts them together) on the harness's clock and data folder. For the
// end-to-end tests; the program must link the app.

#include <optional>

#include "app/options.h"
#include "app/session.h"
#include "sdk/backend/local_backend.h"
#include "support/engine_fixture.h"

namespace testing_support {

class SessionRun : public EngineHarness {
  public:
    SessionRun() : EngineHarness(WithoutRuntime{}) {}
    ~SessionRun() override { End(); }

    // Starts a session with `options`, its data folder this run's; the first scene is loading.
    void Start(app::Options options = {}) {
        End();
        options.dataDir = dataFolder();
        options_ = options;
        session_.emplace(options, clock());
        UseRuntime(&session_->runtime());
    }
    // Ends the session as a quit does: the preferences reach the data folder.
    void End() {
        UseRuntime(nullptr);
        session_.reset();
    }
    // Ends the session and starts another with the same options.
    void Restart() override { Start(options_); }

    local_backend::LocalBackend& backend() { return session_->backend(); }
    app::Session& session() { return *session_; }

  private:
    app::Options options_;
    std::optional<app::Session> session_;
};

}  // namespace testing_support
