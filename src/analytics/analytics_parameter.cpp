/*
 * Each constructor fixes which alternative of the variant is held, and the conversion operator
 * hands that same alternative to the backend's parameter type.
 */
#include "analytics/analytics_parameter.h"

#include <utility>

namespace Halvane::Analytics {

AnalyticsParameter::AnalyticsParameter(std::string name, std::string value)
    : name_(std::move(name)), value_(std::move(value)) {}

// A null pointer is stored as empty text, since building a std::string from null is undefined.
AnalyticsParameter::AnalyticsParameter(std::string name, const char* value)
    : name_(std::move(name)), value_(std::string(value ? value : "")) {}

AnalyticsParameter::AnalyticsParameter(std::string name, std::int64_t value)
    : name_(std::move(name)), value_(value) {}

// Without this overload an int argument would be ambiguous between the 64-bit and double
// constructors.
AnalyticsParameter::AnalyticsParameter(std::string name, int value)
    : name_(std::move(name)), value_(std::int64_t{value}) {}

AnalyticsParameter::AnalyticsParameter(std::string name, double value)
    : name_(std::move(name)), value_(value) {}

AnalyticsParameter::operator backend_sdk::Parameter() const {
    backend_sdk::Parameter parameter;
    parameter.name = name_;
    std::visit([&parameter](const auto& value) { parameter.value = value; }, value_);
    return parameter;
}

}  // namespace Halvane::Analytics
