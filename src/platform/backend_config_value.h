#pragma once
// A remote-configuration value as the backend SDK hands it out (platform/backend_sdk.h): its text,
// where it came from, and the typed reads, which convert the text as the SDK does.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/log.h"
#include "engine/result.h"

namespace backend_sdk {

// Where a value came from: none (an empty value), an activated remote value, or the defaults.
enum class ValueSource { StaticValue = 0, RemoteValue = 1, DefaultValue = 2 };

// One value as the service holds it: its text and where it came from. The typed reads fail, as
// the SDK's raise a format error, when the text is not of the type.
struct ConfigValue {
    std::string text;  // "" for a static value
    ValueSource source = ValueSource::StaticValue;

    const std::string& StringValue() const { return text; }
    // Case-insensitive 1, true, t, yes, y, on, or 0, false, f, no, n, off, or the empty text.
    engine::Result<bool> BooleanValue() const;
    // A whole number in invariant form, white space around it and a sign allowed; one outside
    // the 64-bit range fails.
    engine::Result<std::int64_t> LongValue() const;
    // A number in invariant form; NaN and the infinities are refused.
    engine::Result<double> DoubleValue() const;
};

namespace config_value_detail {

inline constexpr std::size_t kQuoted = 40;

inline std::string_view Trimmed(std::string_view text) {
    const auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

inline std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return lower;
}

inline engine::Failure NotA(std::string_view what, std::string_view text) {
    return engine::Failure{"the value \"" + engine::OneLine(text, kQuoted) + "\" is not " +
                           std::string(what)};
}

}  // namespace config_value_detail

inline engine::Result<bool> ConfigValue::BooleanValue() const {
    static constexpr std::array<std::string_view, 6> kTrue = {"1", "true", "t", "yes", "y", "on"};
    static constexpr std::array<std::string_view, 7> kFalse = {"0", "false", "f", "no",
                                                               "n", "off",   ""};
    const std::string lower = config_value_detail::Lower(text);
    if (std::find(kTrue.begin(), kTrue.end(), lower) != kTrue.end()) return true;
    if (std::find(kFalse.begin(), kFalse.end(), lower) != kFalse.end()) return false;
    return config_value_detail::NotA("a boolean", text);
}

inline engine::Result<std::int64_t> ConfigValue::LongValue() const {
    std::string_view digits = config_value_detail::Trimmed(text);
    // from_chars takes a minus but no plus.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error == std::errc::result_out_of_range) {
        return engine::Failure{"the value \"" +
                               engine::OneLine(text, config_value_detail::kQuoted) +
                               "\" is outside the 64-bit integer range"};
    }
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
        return config_value_detail::NotA("a whole number", text);
    }
    return number;
}

inline engine::Result<double> ConfigValue::DoubleValue() const {
    std::string_view digits = config_value_detail::Trimmed(text);
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
    double number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty() ||
        !std::isfinite(number)) {
        return config_value_detail::NotA("a finite number", text);
    }
    return number;
}

}  // namespace backend_sdk
