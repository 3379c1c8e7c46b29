#pragma once
// The game's scenes on a virtual clock with the local backend: what the screen tests need. The
// program must link the content and the local backend.

#include <string>
#include <vector>

#include "backend/firebase_initializer.h"
#include "content/scenes.h"
#include "engine/ui/pointer.h"
#include "support/local_backend_run.h"

namespace testing_support {

class GameRun : public LocalBackendRun {
  public:
    static constexpr double kFrame = 1.0 / 30;

    GameRun() {
        content::RegisterScenes(runtime().sceneRegistry());
        runtime().AddSceneLoadedListener([this](engine::Scene&) { ++loads_; });
    }

    // Loads the scene and runs the frame in which it takes over plus its first frame.
    void Open(const std::string& scene) {
        runtime().LoadScene(scene);
        Frame();
        Frame();
    }
    // Runs frames for `seconds` of clock time.
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) Frame(kFrame);
    }
    // Runs frames until `scene` has been loaded anew (also when it is the active one already),
    // at most `seconds`; returns the clock time it took.
    double RunUntilScene(const std::string& scene, double seconds = 10) {
        const double start = clock().Now();
        const int loadsBefore = loads_;
        while (!(loads_ > loadsBefore && IsActive(scene)) && clock().Now() - start < seconds) {
            Frame(kFrame);
        }
        return clock().Now() - start;
    }
    bool IsActive(const std::string& scene) {
        return runtime().activeScene() && runtime().activeScene()->name() == scene;
    }
    bool Press(const std::string& operation) {
        return engine::PressOperation(runtime(), operation);
    }
    engine::PreferenceStore& store() { return runtime().preferences(); }

    // Brings the backend up as the boot screen does, so screens' events reach it.
    void BackendReady() {
        Halvane::Firebase::FirebaseInitializer::Instance();
        FramesPastTheCheck();
    }
    // The names of the events the backend received, in order.
    std::vector<std::string> EventNames() {
        std::vector<std::string> names;
        for (const auto& event : backend().RecordedEvents()) names.push_back(event.name);
        return names;
    }

  private:
    int loads_ = 0;
};

}  // namespace testing_support
