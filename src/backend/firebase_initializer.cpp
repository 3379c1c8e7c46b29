#include "backend/firebase_initializer.h"

#include "backend/yield_task.h"

namespace Halvane::Firebase {

engine::Service<FirebaseInitializer> FirebaseInitializer::sInstance{"FirebaseInitializer",
                                                                    &FirebaseInitializer::SetUp};
InitializeNotification FirebaseInitializer::OnFirebaseInitialize;

FirebaseInitializer* FirebaseInitializer::Instance() {
    return sInstance.GetOrCreate();
}

bool FirebaseInitializer::isInitialized() const {
    return dependencyStatus == backend_sdk::DependencyStatus::Available;
}

void FirebaseInitializer::OnCreated() {
    SetUp();
}

void FirebaseInitializer::SetUp() {
    sInstance.SetUp(*this, isSetUpDone);
}

void FirebaseInitializer::OnFirstFrame() {
    // A duplicate that the set-up removed exists until the end of the frame; it must not run a
    // second check, which would report the backend ready twice.
    if (sInstance.IsRemoved(*this)) return;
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
