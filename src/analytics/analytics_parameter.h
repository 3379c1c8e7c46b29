#pragma once
// One named parameter of an analytics event, in the value types the backend's analytics stores:
// text, 64-bit signed integer or double.

#include <cstdint>
#include <string>
#include <variant>

#include "platform/backend_sdk.h"

namespace Halvane::Analytics {

class AnalyticsParameter {
  public:
    using Value = std::variant<std::string, std::int64_t, double>;

    AnalyticsParameter(std::string name, std::string value);
    AnalyticsParameter(std::string name, const char* value);
    AnalyticsParameter(std::string name, std::int64_t value);
    // A 32-bit value is stored as a 64-bit one, as the backend stores it.
    AnalyticsParameter(std::string name, int value);
    AnalyticsParameter(std::string name, double value);

    const std::string& name() const { return name_; }
    const Value& value() const { return value_; }

    // The same parameter as the backend SDK takes it.
    operator backend_sdk::Parameter() const;  // NOLINT(google-explicit-constructor)

    friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;

  private:
    std::string name_;
    Value value_;
};

}  // namespace Halvane::Analytics
