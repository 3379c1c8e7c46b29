#pragma once
// Crash-report logging. No crash-report service is connected, so both forms have no effect.

#include <exception>
#include <string>

namespace Halvane::Firebase {

class CrashlyticsLogs {
  public:
    static void Log(const std::string& log);
    static void Log(const std::exception& ex);
};

}  // namespace Halvane::Firebase
