#include "analytics/analytics_manager.h"

namespace Halvane::Analytics {

engine::PerRun<engine::Ref<AnalyticsManager>> AnalyticsManager::sInstance;

AnalyticsManager* AnalyticsManager::Instance() {
    if (AnalyticsManager* known = sInstance.get().Get()) return known;
    auto& manager = engine::Runtime::Current().FindOrCreate<AnalyticsManager>("AnalyticsManager");
    manager.SetUp();
    return &manager;
}

void AnalyticsManager::OnCreated() {
    SetUp();
}

void AnalyticsManager::SetUp() {
    adapters.clear();
    for (BaseAnalyticsAdapter* adapter : object().GetComponents<BaseAnalyticsAdapter>()) {
        adapters.push_back(adapter->ref<BaseAnalyticsAdapter>());
    }
    engine::Ref<AnalyticsManager>& instance = sInstance.get();
    // The later manager wins: a scene that brings its own manager brings the adapters it wants,
    // so the earlier manager goes together with its adapters.
    if (instance && instance.Get() != this) {
        runtime().Destroy(instance->object());
        instance = ref<AnalyticsManager>();
    }
    if (!isSetUpDone) {
        instance = ref<AnalyticsManager>();
        isSetUpDone = true;
    }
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
