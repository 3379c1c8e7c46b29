#pragma once
// Helpers shared by the analytics tests: a manager object built with its adapters in a given
// order, and an adapter that records what reaches it.

#include <string>
#include <vector>

#include "analytics/analytics_manager.h"
#include "analytics/analytics_parameter.h"
#include "analytics/base_analytics_adapter.h"
#include "engine/object.h"
#include "engine/runtime.h"

namespace analytics_test {

// The adapters are added while the object is inactive, so that the manager's set-up finds them
// all, as it does for a scene's objects.
template <class... Adapters>
engine::Object& ManagerWith(engine::Runtime& runtime, std::string name = "Analytics") {
    engine::Object& object = runtime.CreateObject(std::move(name));
    object.SetActive(false);
    (object.AddComponent<Adapters>(), ...);
    object.AddComponent<Halvane::Analytics::AnalyticsManager>();
    object.SetActive(true);
    return object;
}

class RecordingAdapter final : public Halvane::Analytics::BaseAnalyticsAdapter {
  public:
    std::vector<std::string> received;

    using BaseAnalyticsAdapter::SendEvent;
    void SendEvent(const std::string& eventName, const std::string& valueName,
                   const std::string& value) override {
        received.push_back("text " + eventName + " " + valueName + "=" + value);
    }
    void SendEvent(const std::string& eventName, const std::string& valueName, int value) override {
        received.push_back("int " + eventName + " " + valueName + "=" + std::to_string(value));
    }
    void SendEvent(const std::string& eventName) override {
        received.push_back("name " + eventName);
    }
    void SendEvent(const std::string& eventName,
                   const std::vector<Halvane::Analytics::AnalyticsParameter>& parameters) override {
        received.push_back("list " + eventName + " " + std::to_string(parameters.size()));
    }
};

}  // namespace analytics_test
