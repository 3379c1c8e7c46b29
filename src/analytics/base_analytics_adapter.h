#pragma once
// The base of the components that map the game's analytics events onto one analytics service.
// The manager hands every event to each adapter on its own object; a form an adapter does not
// override drops the event.

#include <string>
#include <vector>

#include "analytics/analytics_parameter.h"
#include "platform/engine.h"

namespace Halvane::Analytics {

class BaseAnalyticsAdapter : public engine::Component {
  public:
    virtual void SendEvent(const std::string& eventName, const std::string& valueName,
                           const std::string& value);
    virtual void SendEvent(const std::string& eventName, const std::string& valueName, int value);
    virtual void SendEvent(const std::string& eventName);
    virtual void SendEvent(const std::string& eventName,
                           const std::vector<AnalyticsParameter>& parameters);
};

}  // namespace Halvane::Analytics
