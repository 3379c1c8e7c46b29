/*
 * Converts a configuration value between text, whole number, double and boolean. ConvertTo
 * switches on the wanted type and goes through NumberOf wherever a number is needed, so text is
 * parsed in one place. Failure is an empty optional, which NormalizeToDeclaredTypes answers by
 * leaving the record alone.
 */
#include "remote/value_conversion.h"

#include <cmath>

#include "platform/engine.h"

namespace Halvane::RemoteData {

namespace {

std::optional<double> NumberOf(const RemoteConfigValue& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) return static_cast<double>(*number);
    if (const auto* number = std::get_if<double>(&value)) return *number;
    if (const auto* flag = std::get_if<bool>(&value)) return *flag ? 1.0 : 0.0;
    // Text is the one alternative left at this point; a new one in the variant would make std::get
    // throw here.
    const engine::OutsideValue read =
        engine::OutsideValue::NumberInText(std::get<std::string>(value));
    // The range is unbounded, so infinities are left to the finite check that follows.
    auto number =
        engine::CheckNumber(read, engine::NumberRange<double>{-HUGE_VAL, HUGE_VAL}, "value");
    if (!number || !std::isfinite(*number)) return std::nullopt;
    return *number;
}

}  // namespace

std::optional<RemoteConfigValue> ConvertTo(const RemoteConfigValue& value,
                                           RemoteConfigParameterType type) {
    switch (type) {
        case RemoteConfigParameterType::String:
            return RemoteConfigValue{ValueText(value)};
        case RemoteConfigParameterType::Long: {
            // Returned without passing through a double, which would lose digits above 2^53:
            // 9007199254740993 would come back as 9007199254740992.
            if (const auto* number = std::get_if<std::int64_t>(&value)) return *number;
            const std::optional<double> number = NumberOf(value);
            // Within the range where every double converts exactly to a whole number of 64 bits.
            if (!number || std::fabs(*number) >= 9.2e18) return std::nullopt;
            // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
            return static_cast<std::int64_t>(std::llround(*number));
        }
        case RemoteConfigParameterType::Double: {
            const std::optional<double> number = NumberOf(value);
            if (!number) return std::nullopt;
            return *number;
        }
        case RemoteConfigParameterType::Boolean: {
            // The two words are tried first, and other text falls through to the numeric reading:
            // "TRUE" is true, "0" is false and "2" is true.
            if (const auto* text = std::get_if<std::string>(&value)) {
                std::string lower;
                for (const char c : *text) {
                    lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
                }
                if (lower == "true") return true;
                if (lower == "false") return false;
            }
            const std::optional<double> number = NumberOf(value);
            if (!number) return std::nullopt;
            return *number != 0.0;
        }
    }
    return std::nullopt;
}

void NormalizeToDeclaredTypes(RemoteConfigParameters& parameters) {
    for (auto& entry : parameters) {
        RemoteConfigParameter& parameter = entry.second;
        if (auto converted = ConvertTo(parameter.Value, parameter.ParameterType)) {
            parameter.Value = std::move(*converted);
        }
    }
}

}  // namespace Halvane::RemoteData
