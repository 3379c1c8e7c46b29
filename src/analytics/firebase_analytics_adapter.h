#pragma once
// Maps the game's analytics events onto the backend SDK's analytics, once the backend initializer
// reports the SDK ready. Events sent before that are logged and lost, not queued.

#include <string>
#include <vector>

#include "analytics/analytics_parameter.h"
#include "analytics/base_analytics_adapter.h"

namespace Halvane::Analytics::Adapter {

class FirebaseAnalyticsAdapter : public BaseAnalyticsAdapter {
  public:
    static constexpr bool AnalyticsEnabled = true;

    using BaseAnalyticsAdapter::SendEvent;
    void SendEvent(const std::string& eventName, const std::string& valueName,
                   const std::string& value) override;
    void SendEvent(const std::string& eventName, const std::string& valueName, int value) override;
    void SendEvent(const std::string& eventName) override;
    void SendEvent(const std::string& eventName,
                   const std::vector<AnalyticsParameter>& parameters) override;

    // Sets the backend analytics up for this adapter: collection on, user id = the device's
    // identifier. Runs at most once per adapter, and detaches itself from the backend
    // initializer's notification.
    void InitializeFirebase();

  protected:
    void OnEnabled() override;
    void OnDestroyed() override;

  private:
    bool inited = false;
    bool wasEnabled = false;
};

}  // namespace Halvane::Analytics::Adapter
