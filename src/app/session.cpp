#include "app/session.h"

#include <system_error>

#include "app/ads_network_start.h"
#include "content/scenes.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "platform/android.h"
#include "platform/backend_sdk.h"
#include "sdk/android/system_classes.h"
#include "sdk/backend/local_backend.h"

namespace app {

Session::Session(const Options& options, engine::Clock& clock) {
    const auto dataFolder = options.dataDir.empty() ? DefaultDataFolder() : options.dataDir;
    std::error_code error;
    std::filesystem::create_directories(dataFolder, error);
    if (error) {
        engine::LogError("Couldn't make the data folder " + dataFolder.string() + ": " +
                         error.message());
    }

    local_backend::LocalBackend::Options backendOptions;
    backendOptions.dataFolder = dataFolder;
    backendOptions.clock = &clock;
    backendOptions.dependencyCheckSeconds = options.backendDelay;
    backend_ = std::make_shared<local_backend::LocalBackend>(backendOptions);
    backend_sdk::Install(backend_);

    desktop_android::DeviceProfile profile;
    if (!options.device.empty()) profile = desktop_android::LoadDeviceProfile(options.device);
    android_ = desktop_android::MakeDesktopBridge(
        std::make_shared<const desktop_android::Device>(std::move(profile), &clock));
    android::Install(android_);

    engine::RuntimeOptions runtimeOptions;
    runtimeOptions.app.dataFolder = dataFolder;
    runtimeOptions.seed = options.seed;
    runtime_ = std::make_unique<engine::Runtime>(clock, runtimeOptions);
    runtime_->time().SetTargetFrameRate(options.fps);
    runtime_->AddSceneLoadedListener(
        [](engine::Scene& scene) { engine::LogInfo("Scene loaded: " + scene.name()); });

    AdsNetworkStart::StartIn(*runtime_);
    content::RegisterScenes(runtime_->sceneRegistry());
    runtime_->LoadScene(content::kFirstScene);
}

Session::~Session() {
    // A host that wants the answer has asked already; this one only makes sure of the save.
    (void)Shutdown();
    runtime_.reset();
    android::Install(nullptr);
    backend_sdk::Install(nullptr);
}

engine::Status Session::Shutdown() {
    if (!runtime_) return {};
    return runtime_->Shutdown();
}

}  // namespace app
