#include "analytics/crashlytics_logs.h"

namespace Halvane::Firebase {

void CrashlyticsLogs::Log(const std::string& /*log*/) {}

void CrashlyticsLogs::Log(const std::exception& /*ex*/) {}

}  // namespace Halvane::Firebase
