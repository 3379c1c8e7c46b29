#pragma once
// Stands for the engine maker's own analytics service, which the system does not connect: every
// event is dropped without a word.

#include <string>

#include "analytics/base_analytics_adapter.h"

namespace Halvane::Analytics::Adapter {

class EngineAnalyticsAdapter : public BaseAnalyticsAdapter {
  public:
    using BaseAnalyticsAdapter::SendEvent;
    void SendEvent(const std::string& eventName, const std::string& valueName,
                   const std::string& value) override;
    void SendEvent(const std::string& eventName, const std::string& valueName, int value) override;
    void SendEvent(const std::string& eventName) override;
};

}  // namespace Halvane::Analytics::Adapter
