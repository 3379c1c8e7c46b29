#pragma once
// One run of the game, whatever shows it: the runtime on the given clock, the local backend
// installed behind the backend interface, the ads sandbox behind the ads SDK's, the desktop
// Android classes behind the Android bridge (with the --device profile over the machine's
// figures), the game's scenes registered and the first one loading.

#include <memory>

#include "app/options.h"
#include "engine/result.h"

namespace engine {
class Clock;
class Runtime;
}  // namespace engine

namespace local_backend {
class LocalBackend;
}

namespace desktop_android {
class AppSide;
class DesktopBridge;
}  // namespace desktop_android

namespace ads_sandbox {
class AdsSandbox;
}

namespace app {

class Session {
  public:
    Session(const Options& options, engine::Clock& clock);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    engine::Runtime& runtime() { return *runtime_; }
    local_backend::LocalBackend& backend() { return *backend_; }
    ads_sandbox::AdsSandbox& ads() { return *ads_; }
    // What the app's Android helper classes did: toasts, store links, the initializer's calls.
    desktop_android::AppSide& appSide() { return *appSide_; }

    // Ends the run as the application would at quit: the preferences reach the disk, or the
    // failure says why they did not (also logged). Later calls answer as the first did.
    engine::Status Shutdown();

  private:
    std::shared_ptr<local_backend::LocalBackend> backend_;
    std::shared_ptr<desktop_android::DesktopBridge> android_;
    std::shared_ptr<desktop_android::AppSide> appSide_;
    std::shared_ptr<ads_sandbox::AdsSandbox> ads_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<AdsDemo> adsDemo_;
};

}  // namespace app
