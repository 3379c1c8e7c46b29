#include "app/session.h"

#include <system_error>

#include "ads/use_of_ads.h"
#include "content/ads_services.h"
#include "content/promo_parts.h"
#include "content/scenes.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "platform/ads_sdk.h"
#include "platform/android.h"
#include "platform/backend_sdk.h"
#include "remote/empty_remote_adapter.h"
#include "remote/firebase_remote_adapter.h"
#include "remote/remote_config_manager.h"
#include "remote/self_remote_loader.h"
#include "sdk/ads/ads_sandbox.h"
#include "sdk/android/app_helper_classes.h"
#include "sdk/android/system_classes.h"
#include "sdk/backend/local_backend.h"
#include "sdk/backend/remote_config_file.h"
#include "world/memory_advisor.h"

namespace app {

namespace {

// The sandbox's file, or the defaults when there is none; a file that can't be read is logged
// and the run goes on with the defaults, as a game whose test setup is broken still plays.
ads_sandbox::SandboxConfig SandboxConfigFrom(const std::filesystem::path& file) {
    if (file.empty()) return {};
    auto config = ads_sandbox::LoadSandboxConfig(file);
    if (!config) {
        engine::LogError(config.error() + "; the sandbox fills every unit instead");
        return {};
    }
    return std::move(config).value();
}

void SelectRemoteLoader(RemoteLoader loader) {
    using Halvane::RemoteData::RemoteConfigManager;
    namespace adapters = Halvane::RemoteData::Adapters;
    switch (loader) {
        case RemoteLoader::Backend:
            RemoteConfigManager::SelectLoader({});
            return;
        case RemoteLoader::Self:
            RemoteConfigManager::SelectLoader(
                [] { return std::make_unique<adapters::SelfRemoteLoader>(); });
            return;
        case RemoteLoader::Empty:
            RemoteConfigManager::SelectLoader(
                [] { return std::make_unique<adapters::EmptyRemoteAdapter>(); });
            return;
    }
}

}  // namespace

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
    if (!options.remoteConfig.empty()) {
        backendOptions.remoteConfig = local_backend::ReadRemoteConfigFile(options.remoteConfig);
    }
    backendOptions.pushFiles = options.pushFiles;
    backend_ = std::make_shared<local_backend::LocalBackend>(backendOptions);
    backend_sdk::Install(backend_);

    desktop_android::DeviceProfile profile;
    if (!options.device.empty()) profile = desktop_android::LoadDeviceProfile(options.device);
    auto device = std::make_shared<const desktop_android::Device>(std::move(profile), &clock);
    android_ = desktop_android::MakeDesktopBridge(device);
    appSide_ = std::make_shared<desktop_android::AppSide>(&clock);
    desktop_android::RegisterAppHelperClasses(*android_, device, appSide_, dataFolder);
    android::Install(android_);

    ads_ = std::make_shared<ads_sandbox::AdsSandbox>(
        ads_sandbox::AdsSandbox::Options{SandboxConfigFrom(options.adsSandbox), dataFolder});
    ads_sdk::Install(ads_);

    engine::RuntimeOptions runtimeOptions;
    runtimeOptions.app.dataFolder = dataFolder;
    if (options.screenWidth) runtimeOptions.app.screenWidth = *options.screenWidth;
    if (options.screenHeight) runtimeOptions.app.screenHeight = *options.screenHeight;
    if (options.dpi) runtimeOptions.app.dotsPerInch = *options.dpi;
    runtimeOptions.seed = options.seed;
    runtime_ = std::make_unique<engine::Runtime>(clock, runtimeOptions);
    runtime_->time().SetTargetFrameRate(options.fps);
    // Store links of the Android side go through the one check every link of the game takes.
    appSide_->SetLinkOpener([&application = runtime_->application()](const std::string& address) {
        return application.OpenUrl(address);
    });
    Halvane::Ads::UseOfAds::SetReachable(options.adsDemoPanel);
    // The remote configuration gives up waiting sooner on a device short of memory, as the
    // memory advisor finds it when the adapter starts (per run, so set once the runtime is).
    Halvane::RemoteData::Adapters::FirebaseRemoteAdapter::SetCriticalMemoryCheck([] {
        using Halvane::Quality::MemoryAdvisor;
        MemoryAdvisor* advisor = MemoryAdvisor::Instance();
        return advisor && advisor->GetMemoryState(true) == MemoryAdvisor::MemoryState::Critical;
    });
    SelectRemoteLoader(options.remoteLoader);
    content::SetMoreAppsUrlOverride(options.moreAppsUrl);
    runtime_->AddSceneLoadedListener(
        [](engine::Scene& scene) { engine::LogInfo("Scene loaded: " + scene.name()); });

    content::AddCrossPromoController(*runtime_);
    // The demo's ads are the sandbox's alone, as its record shows them.
    if (options.adsDemo.empty()) content::AddAdsServices(*runtime_);
    content::RegisterScenes(runtime_->sceneRegistry());
    runtime_->LoadScene(content::kFirstScene);
    if (!options.adsDemo.empty()) adsDemo_ = std::make_unique<AdsDemo>(*ads_, options.adsDemo);
}

Session::~Session() {
    // A host that wants the answer has asked already; this one only makes sure of the save.
    (void)Shutdown();
    adsDemo_.reset();
    runtime_.reset();
    ads_sdk::Install(nullptr);
    android::Install(nullptr);
    backend_sdk::Install(nullptr);
}

engine::Status Session::Shutdown() {
    if (!runtime_) return {};
    return runtime_->Shutdown();
}

}  // namespace app
