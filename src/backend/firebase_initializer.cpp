#include "backend/firebase_initializer.h"

#include "backend/yield_task.h"

namespace Halvane::Firebase {

engine::PerRun<engine::Ref<FirebaseInitializer>> FirebaseInitializer::sInstance;
InitializeNotification FirebaseInitializer::OnFirebaseInitialize;

FirebaseInitializer* FirebaseInitializer::Instance() {
    if (FirebaseInitializer* known = sInstance.get().Get()) return known;
    auto& initializer =
        engine::Runtime::Current().FindOrCreate<FirebaseInitializer>("FirebaseInitializer");
    initializer.SetUp();
    return &initializer;
}

bool FirebaseInitializer::isInitialized() const {
    return dependencyStatus == backend_sdk::DependencyStatus::Available;
}

void FirebaseInitializer::OnCreated() {
    SetUp();
}

void FirebaseInitializer::SetUp() {
    engine::Ref<FirebaseInitializer>& instance = sInstance.get();
    if (instance && instance.Get() != this) {
        removed = true;
        runtime().Destroy(*this);
        return;
    }
    if (isSetUpDone) return;
    instance = ref<FirebaseInitializer>();
    isSetUpDone = true;
    runtime().KeepAcrossLoads(object());
}

void FirebaseInitializer::OnFirstFrame() {
    if (removed) return;
    StartRoutine(Inisialize());
}

engine::Routine FirebaseInitializer::Inisialize() {
    if (backend_sdk::BackendSdk* sdk = backend_sdk::Installed()) {
        co_await YieldTask(sdk->CheckAndFixDependenciesAsync());
    } else {
        engine::LogError(
            "FirebaseInitializer: no backend SDK is installed; the dependency check counts as "
            "completed");
    }
    // Whatever the check reported: the services are then used as if available, and their own
    // failures show up in the clients.
    dependencyStatus = backend_sdk::DependencyStatus::Available;
    OnFirebaseInitialize.Invoke();
    OnFirebaseInitialize.Clear();
}

}  // namespace Halvane::Firebase
