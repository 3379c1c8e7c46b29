#pragma once
// Numbers on the command line (`hunt` and `hunt simulate`): read whole, within a range.

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>
#include <type_traits>

namespace app {

template <class Number>
bool ParseNumber(const std::string& text, Number& out) {
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && rest == end;
}

// Reads the whole of a value into `out` when it is a number from `low` to `high`; NaN and the
// infinities are never in range.
template <class Number>
bool ReadInRange(const std::string& text, Number& out, Number low, Number high) {
    Number value{};
    if (!ParseNumber(text, value) || !(value >= low && value <= high)) return false;
    if constexpr (std::is_floating_point_v<Number>) {
        if (!std::isfinite(value)) return false;
    }
    out = value;
    return true;
}

// What a bad whole number is told: "a whole number from 1 to 1000".
inline std::string WholeNumber(long long low, long long high) {
    return "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
}

}  // namespace app
