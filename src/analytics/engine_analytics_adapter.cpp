/*
 * Overrides three of the event forms with empty bodies; the parameter-list form falls through to
 * the base's version, which is empty too, so no call has an effect.
 */
#include "analytics/engine_analytics_adapter.h"

namespace Halvane::Analytics::Adapter {

void EngineAnalyticsAdapter::SendEvent(const std::string& /*eventName*/,
                                       const std::string& /*valueName*/,
                                       const std::string& /*value*/) {}

void EngineAnalyticsAdapter::SendEvent(const std::string& /*eventName*/,
                                       const std::string& /*valueName*/, int /*value*/) {}

void EngineAnalyticsAdapter::SendEvent(const std::string& /*eventName*/) {}

}  // namespace Halvane::Analytics::Adapter
