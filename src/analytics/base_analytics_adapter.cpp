/*
 * Gives the four event forms empty bodies instead of leaving them pure, so a derived adapter
 * overrides just the forms its service takes and a call through the base is valid for the rest.
 */
#include "analytics/base_analytics_adapter.h"

namespace Halvane::Analytics {

void BaseAnalyticsAdapter::SendEvent(const std::string& /*eventName*/,
                                     const std::string& /*valueName*/,
                                     const std::string& /*value*/) {}

void BaseAnalyticsAdapter::SendEvent(const std::string& /*eventName*/,
                                     const std::string& /*valueName*/, int /*value*/) {}

void BaseAnalyticsAdapter::SendEvent(const std::string& /*eventName*/) {}

void BaseAnalyticsAdapter::SendEvent(const std::string& /*eventName*/,
                                     const std::vector<AnalyticsParameter>& /*parameters*/) {}

}  // namespace Halvane::Analytics
