#pragma once
// Brings the backend SDK up before any of its services (analytics, remote configuration, cloud
// messaging) is used: runs the SDK's dependency check once, records that the SDK is available and
// tells every waiting client once.
//
// Client pattern: get Instance(); if isInitialized(), initialize the client's service now;
// otherwise add the client's initialize action to OnFirebaseInitialize, which is called once, when
// the backend becomes ready, and then cleared.

#include "backend/initialize_notification.h"
#include "platform/backend_sdk.h"
#include "platform/engine.h"

namespace Halvane::Firebase {

class FirebaseInitializer : public engine::Component {
  public:
    // The single initializer: found among the loaded objects or made on an object of its own
    // name, then set up. Main thread only.
    static FirebaseInitializer* Instance();

    // Raised once on the main thread when the backend becomes ready, then cleared; a listener
    // added after that is never called, so clients check isInitialized() first.
    static InitializeNotification OnFirebaseInitialize;

    // True once the dependency check has completed, whatever it reported.
    bool isInitialized() const;

    // Runs the dependency check, then records the SDK as available and raises the notification.
    // Started when the component first starts.
    engine::Routine Inisialize();

  protected:
    void OnCreated() override;
    void OnFirstFrame() override;

  private:
    void SetUp();

    static engine::Service<FirebaseInitializer> sInstance;

    backend_sdk::DependencyStatus dependencyStatus =
        backend_sdk::DependencyStatus::UnavailableOther;
    bool isSetUpDone = false;
};

}  // namespace Halvane::Firebase
