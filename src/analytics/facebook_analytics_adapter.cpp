/*
 * Turns the game's events into a name plus a map of text parameters. Each form first asks CanSend,
 * which reads two static flags shared by all adapters of this type, and only then builds the map
 * for LogAppEvent.
 */
#include "analytics/facebook_analytics_adapter.h"

namespace Halvane::Analytics::Adapter {

engine::PerRun<bool> FacebookAnalyticsAdapter::AnalyticsEnabled{true};
engine::PerRun<bool> FacebookAnalyticsAdapter::inited{false};

void FacebookAnalyticsAdapter::initLogs() {
    inited = true;
}

// The order of the tests matters: switched-off analytics drops events silently, while enabled but
// uninitialized analytics logs a warning for each event.
bool FacebookAnalyticsAdapter::CanSend() {
    if (!AnalyticsEnabled.get()) return false;
    if (!inited.get()) {
        engine::LogWarning("Tried to send event to FacebookAnalytics, but did not initialized");
        return false;
    }
    return true;
}

void FacebookAnalyticsAdapter::SendEvent(const std::string& eventName, const std::string& valueName,
                                         const std::string& value) {
    if (!CanSend()) return;
    // For example, values "level" and "3" become param1=level and param2=3.
    LogAppEvent(eventName, {{"param1", valueName}, {"param2", value}});
}

void FacebookAnalyticsAdapter::SendEvent(const std::string& eventName, const std::string& valueName,
                                         int /*value*/) {
    if (!CanSend()) return;
    LogAppEvent(eventName, {{"param1", valueName}});
}

void FacebookAnalyticsAdapter::SendEvent(const std::string& eventName) {
    if (!CanSend()) return;
    LogAppEvent(eventName, {});
}

void FacebookAnalyticsAdapter::LogAppEvent(const std::string& /*eventName*/,
                                           const ParameterMap& /*parameters*/) {}

}  // namespace Halvane::Analytics::Adapter
