#pragma once
// The local-backend harness with the game's scenes registered, the desktop Android classes on a
// device with memory to spare (so that no screen test meets the low-memory dialog, whatever the
// machine it runs on), and the screen helpers the screen tests need. The program must link the
// content, the local backend and the desktop Android classes.

#include <memory>
#include <string>

#include "backend/firebase_initializer.h"
#include "content/scenes.h"
#include "engine/ui/pointer.h"
#include "platform/android.h"
#include "sdk/android/app_helper_classes.h"
#include "sdk/android/system_classes.h"
#include "support/local_backend_run.h"

namespace testing_support {

class GameRun : public LocalBackendRun {
  public:
    GameRun() {
        desktop_android::DeviceProfile healthy;
        healthy.figures.maxMemory = 256 << 20;
        healthy.figures.totalMemory = 64 << 20;
        healthy.figures.freeMemory = 32 << 20;
        healthy.figures.availMem = std::int64_t{3} << 30;
        healthy.figures.totalMem = std::int64_t{4} << 30;
        healthy.figures.connected = true;
        auto device = std::make_shared<const desktop_android::Device>(std::move(healthy), &clock());
        auto bridge = desktop_android::MakeDesktopBridge(device);
        appSide = std::make_shared<desktop_android::AppSide>(&clock());
        // Store links go where every link goes, in whichever runtime is running by then.
        appSide->SetLinkOpener([](const std::string& address) {
            return engine::Runtime::Current().application().OpenUrl(address);
        });
        desktop_android::RegisterAppHelperClasses(*bridge, device, appSide, dataFolder());
        android::Install(bridge);
        Prepare();
    }
    ~GameRun() override { android::Install(nullptr); }
    // A fresh runtime with the scenes registered again.
    void Restart() override {
        LocalBackendRun::Restart();
        Prepare();
    }

    // Loads the scene and runs the frame in which it takes over plus its first frame.
    void Open(const std::string& scene) {
        runtime().LoadScene(scene);
        Frame();
        Frame();
    }
    // Runs frames until `scene` has been loaded anew (also when it is the active one already),
    // at most `seconds`; returns the clock time it took.
    double RunUntilScene(const std::string& scene, double seconds = 10) {
        const int loadsBefore = loads_;
        return RunUntil([&] { return loads_ > loadsBefore && IsActive(scene); }, seconds);
    }
    bool IsActive(const std::string& scene) {
        return runtime().activeScene() && runtime().activeScene()->name() == scene;
    }
    bool Press(const std::string& operation) {
        return engine::PressOperation(runtime(), operation);
    }
    engine::PreferenceStore& store() { return runtime().preferences(); }

    // The Android side's toasts, links and initializer calls.
    std::shared_ptr<desktop_android::AppSide> appSide;

    // Brings the backend up as the boot screen does, so screens' events reach it.
    void BackendReady() {
        Halvane::Firebase::FirebaseInitializer::Instance();
        FramesPastTheCheck();
    }

  private:
    void Prepare() {
        content::RegisterScenes(runtime().sceneRegistry());
        runtime().AddSceneLoadedListener([this](engine::Scene&) { ++loads_; });
    }

    int loads_ = 0;
};

}  // namespace testing_support
