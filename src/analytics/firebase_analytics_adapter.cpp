/*
 * Forwards events to the backend SDK's analytics once this adapter has been initialized. The first
 * enable either initializes at once or subscribes to the initializer's notification, which does it
 * later. Each send then goes through Ready, which checks the per-adapter flag before fetching the
 * SDK.
 */
#include "analytics/firebase_analytics_adapter.h"

#include "backend/firebase_initializer.h"
#include "platform/backend_sdk.h"
#include "platform/engine.h"

namespace Halvane::Analytics::Adapter {

namespace {
constexpr const char* kNotInitialized =
    "aaa Tried to send event to FirebaseAnalytics, but firebase did not initialized";

// The backend's analytics when this adapter may use it; otherwise the event is reported lost.
backend_sdk::Analytics* Ready(bool inited) {
    if (!inited) {
        engine::LogError(kNotInitialized);
        return nullptr;
    }
    // The SDK is fetched anew for each event, so no pointer to it is kept between calls.
    backend_sdk::BackendSdk* sdk = backend_sdk::Installed();
    return sdk ? &sdk->analytics() : nullptr;
}
}  // namespace

void FirebaseAnalyticsAdapter::OnEnabled() {
    // Only the first enable acts; enabling the component again neither subscribes nor initializes
    // a second time.
    if (wasEnabled) return;
    wasEnabled = true;
    // InitializeFirebase is public, so it may already have run before the first enable.
    if (inited) return;
    auto* initializer = Halvane::Firebase::FirebaseInitializer::Instance();
    if (initializer->isInitialized()) {
        InitializeFirebase();
        return;
    }
    // A weak handle: the adapter may be gone before the backend becomes ready.
    Halvane::Firebase::FirebaseInitializer::OnFirebaseInitialize.Add(
        this, [self = ref<FirebaseAnalyticsAdapter>()] {
            if (FirebaseAnalyticsAdapter* adapter = self.Get()) adapter->InitializeFirebase();
        });
}

void FirebaseAnalyticsAdapter::OnDestroyed() {
    // Another adapter made later at the same address must not be taken for this one.
    Halvane::Firebase::FirebaseInitializer::OnFirebaseInitialize.Remove(this);
}

void FirebaseAnalyticsAdapter::InitializeFirebase() {
    // Detaching comes before the early returns, so every path through here ends the subscription.
    // The adapter's address is the key, matching the one given to Add.
    Halvane::Firebase::FirebaseInitializer::OnFirebaseInitialize.Remove(this);
    if (inited) return;
    backend_sdk::BackendSdk* sdk = backend_sdk::Installed();
    // Here inited stays false, so later events take the error path in Ready.
    if (!sdk) {
        engine::LogError("FirebaseAnalyticsAdapter: no backend SDK is installed");
        return;
    }
    sdk->analytics().SetAnalyticsCollectionEnabled(true);
    sdk->analytics().SetUserId(runtime().application().deviceId());
    // Set last, so no event passes Ready until collection is on and the user id is set.
    inited = true;
}

void FirebaseAnalyticsAdapter::SendEvent(const std::string& eventName, const std::string& valueName,
                                         const std::string& value) {
    if (auto* analytics = Ready(inited)) analytics->LogEvent(eventName, valueName, value);
}

void FirebaseAnalyticsAdapter::SendEvent(const std::string& eventName, const std::string& valueName,
                                         int value) {
    if (auto* analytics = Ready(inited)) analytics->LogEvent(eventName, valueName, value);
}

void FirebaseAnalyticsAdapter::SendEvent(const std::string& eventName) {
    if (auto* analytics = Ready(inited)) analytics->LogEvent(eventName);
}

void FirebaseAnalyticsAdapter::SendEvent(const std::string& eventName,
                                         const std::vector<AnalyticsParameter>& parameters) {
    if (auto* analytics = Ready(inited)) {
        // The range constructor converts each element through AnalyticsParameter's conversion
        // operator, keeping the order; an empty list still sends the event, with no parameters.
        analytics->LogEvent(
            eventName, std::vector<backend_sdk::Parameter>(parameters.begin(), parameters.end()));
    }
}

}  // namespace Halvane::Analytics::Adapter
