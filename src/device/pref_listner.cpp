#include "device/pref_listner.h"

#include <utility>

#include "device/android_helper.h"
#include "device/app_preferences.h"

namespace Halvane {

namespace {

// The statistics flag of the Android-side store, 1 once set.
constexpr const char* kSavedStatisticsKey = "isSavedStatistis";
// The loaded-level and unlocked-level texts of every scene report.
constexpr const char* kNoLevel = "-2";

AndroidHelper& appInitializer() {
    static AndroidHelper helper("com.halvane.AppInitializer", "PrefListner: ");
    return helper;
}

engine::PerRun<bool> isSetUpDone{false};
// The frame in which StartListening reported the active scene: that scene's own loaded notice,
// which follows in the same frame when the listening starts while it is built, is no new load.
engine::PerRun<long long> reportedInFrame{-1};
engine::PerRun<android::Object> mActivity;

// Runs `call` with the initializer and the activity, when both can be had.
void WithInitializer(
    std::string_view what,
    const std::function<void(const android::Object&, const android::Object&)>& call) {
    appInitializer().Run(
        what, [&](const android::Object& initializer) { call(initializer, mActivity.get()); });
}

}  // namespace

void PrefListner::SetUp() {
    if (isSetUpDone.get()) return;
    isSetUpDone = true;
    try {
        mActivity = android::CurrentActivity();
    } catch (const android::JavaException& error) {
        engine::LogError(std::string("PrefListner: no current activity: ") + error.what());
    }
    appInitializer().Get();
    if (AppPreferences::GetInt(kSavedStatisticsKey, 0) == 0) {
        AppPreferences::SetInt(kSavedStatisticsKey, 1);
        AppPreferences::Save();
    }
}

void PrefListner::ReportScene(const std::string& sceneName) {
    SetUp();
    if (appInitializer().Get().IsNull()) return;
    WithInitializer("CurrentLoadedScene", [&](const auto& initializer, const auto& activity) {
        initializer.Call("CurrentLoadedScene", activity, sceneName, kNoLevel, kNoLevel);
    });
}

void PrefListner::StartListening() {
    SetUp();
    engine::Runtime& runtime = engine::Runtime::Current();
    const engine::Scene* active = runtime.activeScene();
    if (active != nullptr) ReportScene(active->name());
    reportedInFrame = runtime.time().frameCount();
    runtime.AddSceneLoadedListener([](engine::Scene& scene) {
        if (std::exchange(reportedInFrame.get(), -1) == scene.runtime().time().frameCount()) {
            return;
        }
        OnLevelFinishedLoading(scene);
    });
}

void PrefListner::OnLevelFinishedLoading(engine::Scene& scene) {
    // The scene just built is the one the player is shown: the active one, once loaded.
    const engine::Scene* active = scene.runtime().activeScene();
    ReportScene(active != nullptr ? active->name() : scene.name());
}

void PrefListner::SetHandler() {
    SetUp();
    WithInitializer("SetHandler", [](const auto& initializer, const auto& activity) {
        initializer.Call("SetHandler", activity);
    });
}

void PrefListner::UpdateWaitTime(std::int64_t time) {
    SetUp();
    WithInitializer("updateWaitTime", [time](const auto& initializer, const auto&) {
        initializer.Call("updateWaitTime", time);
    });
}

void PrefListner::ReadyToClose(std::int64_t delay) {
    SetUp();
    WithInitializer("ReadyToClose", [delay](const auto& initializer, const auto& activity) {
        initializer.Call("ReadyToClose", activity, delay);
    });
}

void PrefListner::CancelToClose() {
    SetUp();
    WithInitializer("CancelToClose", [](const auto& initializer, const auto& activity) {
        initializer.Call("CancelToClose", activity);
    });
}

std::string PrefListner::GetStatistics() {
    SetUp();
    engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
    const std::string platform = runtime ? runtime->application().platform() : "Linux";
    if (platform != "Android") return "_" + platform;
    return appInitializer().Call<std::string>("GetStatistics", "", [](const auto& initializer) {
        return initializer.template Call<std::string>("GetStatistics");
    });
}

void UseOfPrefListner::OnCreated() {
    runtime().KeepAcrossLoads(object());
    PrefListner::StartListening();
    SetHandler();
    CallAfterScaled(1, [this] { SetWaitTimer(); });
    CallAfterScaled(2, [this] { SetHandler(); });
    CallAfterScaled(3, [this] { SetHandler(); });
}

void UseOfPrefListner::SetHandler() {
    PrefListner::SetHandler();
}

void UseOfPrefListner::SetWaitTimer() {
    PrefListner::UpdateWaitTime(2000);
    SetHandler();
}

}  // namespace Halvane
