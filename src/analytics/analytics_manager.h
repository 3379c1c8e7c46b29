#pragma once
// The one door through which the game reports what the player does. The manager hands each event
// to every analytics adapter on its own object; which adapters those are, and in which order, is
// scene content. Sending is fire-and-forget: nothing is returned, queued or retried.
//
// The adapters must be on the object when the manager is set up (a scene's objects are set up
// after the whole scene is built).

#include <functional>
#include <string>
#include <vector>

#include "analytics/analytics_parameter.h"
#include "analytics/base_analytics_adapter.h"
#include "platform/engine.h"

namespace Halvane::Analytics {

class AnalyticsManager : public engine::Component {
  public:
    using Action = std::function<void(BaseAnalyticsAdapter&)>;

    // The current manager: while no live one is known, one found in the loaded objects or made on
    // a new object of its own name (which carries no adapters), then set up. Main thread only.
    static AnalyticsManager* Instance();

    void SendEvent(const std::string& eventName, const std::string& valueName,
                   const std::string& value);
    void SendEvent(const std::string& eventName, const std::string& valueName, int value);
    void SendEvent(const std::string& eventName);
    void SendEvent(const std::string& eventName, const std::vector<AnalyticsParameter>& parameters);

    // Calls `action` once per adapter, in the adapters' component order, on the caller's thread.
    void AdaptersBypass(const Action& action);

  protected:
    void OnCreated() override;

  private:
    void SetUp();

    std::vector<engine::Ref<BaseAnalyticsAdapter>> adapters;
    static engine::Service<AnalyticsManager> sInstance;
    bool isSetUpDone = false;
};

}  // namespace Halvane::Analytics
