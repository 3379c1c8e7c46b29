#include "analytics/analytics_manager.h"

namespace Halvane::Analytics {

// The later manager wins: a scene that brings its own manager brings the adapters it wants, so the
// earlier manager goes together with its adapters. Which manager there is, is scene content, so it
// goes with its scene.
engine::Service<AnalyticsManager> AnalyticsManager::sInstance{
    "AnalyticsManager",
    &AnalyticsManager::SetUp,
    {.duplicate = engine::OnDuplicate::ReplaceEarlier, .lifetime = engine::Lifetime::SceneOwned}};

AnalyticsManager* AnalyticsManager::Instance() {
    return sInstance.GetOrCreate();
}

void AnalyticsManager::OnCreated() {
    SetUp();
}

void AnalyticsManager::SetUp() {
    adapters.clear();
    for (BaseAnalyticsAdapter* adapter : object().GetComponents<BaseAnalyticsAdapter>()) {
        adapters.push_back(adapter->ref<BaseAnalyticsAdapter>());
    }
    sInstance.SetUp(*this, isSetUpDone);
}

void AnalyticsManager::SendEvent(const std::string& eventName, const std::string& valueName,
                                 const std::string& value) {
    AdaptersBypass(
        [&](BaseAnalyticsAdapter& adapter) { adapter.SendEvent(eventName, valueName, value); });
}

void AnalyticsManager::SendEvent(const std::string& eventName, const std::string& valueName,
                                 int value) {
    AdaptersBypass(
        [&](BaseAnalyticsAdapter& adapter) { adapter.SendEvent(eventName, valueName, value); });
}

void AnalyticsManager::SendEvent(const std::string& eventName) {
    AdaptersBypass([&](BaseAnalyticsAdapter& adapter) { adapter.SendEvent(eventName); });
}

void AnalyticsManager::SendEvent(const std::string& eventName,
                                 const std::vector<AnalyticsParameter>& parameters) {
    AdaptersBypass(
        [&](BaseAnalyticsAdapter& adapter) { adapter.SendEvent(eventName, parameters); });
}

void AnalyticsManager::AdaptersBypass(const Action& action) {
    // A copy, since an adapter's call may reach the set-up that refills the list.
    const auto current = adapters;
    for (const auto& reference : current) {
        // An adapter removed from the object since the set-up no longer receives events.
        if (BaseAnalyticsAdapter* adapter = reference.Get()) action(*adapter);
    }
}

}  // namespace Halvane::Analytics
