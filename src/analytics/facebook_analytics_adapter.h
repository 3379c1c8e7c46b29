#pragma once
// Maps the game's analytics events onto the Facebook analytics service. No such service is
// connected, so nothing ever calls initLogs(): every event that reaches this adapter is reported
// as lost.

#include <map>
#include <string>

#include "analytics/base_analytics_adapter.h"
#include "platform/engine.h"

namespace Halvane::Analytics::Adapter {

class FacebookAnalyticsAdapter : public BaseAnalyticsAdapter {
  public:
    // Per run, so that every run starts as a fresh process: enabled, not initialized.
    static engine::PerRun<bool> AnalyticsEnabled;

    // For the service connection, once one exists: marks the service ready for every adapter.
    static void initLogs();

    // The list form is not mapped onto this service; it keeps the base's dropping.
    using BaseAnalyticsAdapter::SendEvent;
    void SendEvent(const std::string& eventName, const std::string& valueName,
                   const std::string& value) override;
    void SendEvent(const std::string& eventName, const std::string& valueName, int value) override;
    void SendEvent(const std::string& eventName) override;

  private:
    using ParameterMap = std::map<std::string, std::string>;

    static engine::PerRun<bool> inited;

    // False when the event cannot go out; the warning has then been logged.
    static bool CanSend();
    // Where the event would reach the service; there is none to reach.
    static void LogAppEvent(const std::string& eventName, const ParameterMap& parameters);
};

}  // namespace Halvane::Analytics::Adapter
