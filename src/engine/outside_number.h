#pragma once
// The checked read of a number that comes from outside the program: the content tables, the
// remote values, push data, downloaded descriptors. Such a number is hostile until read: it may
// be a fraction where a count is wanted, beyond any integer type, or no number at all. Converting
// it unchecked overflows, truncates (4294967301 read as an int is 5) or is undefined behaviour
// (1e97 as an int), so every reader of outside numbers goes through this one check instead:
//
//   const engine::Result<int> price =
//       engine::CheckNumber(value, engine::NumberRange<int>{0, 1000000}, "guns.json: gun 3:
//       \"price\"");
//   // guns.json: gun 3: "price" must be a whole number from 0 to 1000000, not 4294967301
//
// Contract:
// - A reader hands over what it found as an OutsideValue: a number (its nearest double, and the
//   exact integer when it is one that fits 64 bits), or what stood where the number should be.
//   Readers have thin adapters: json::Value::AsOutside() (platform/json.h) and
//   content::table::Outside() for the content tables' nlohmann values.
// - CheckNumber<T> for an integer type T accepts a whole number (5, 5.0 and 5e0 alike) from
//   range.low to range.high; for a floating-point T, any finite number in the range. Nothing is
//   converted before it is known to fit, so no input is undefined behaviour.
// - A failure is one line: `<name> must be <what the range accepts>, not <what came>`, where what
//   came is the number as written shortest (4294967301, 2.5, 1e+97, NaN, infinity), or: the text
//   "..." (quoted by QuoteOutsideText), true, false, null, a list, an object, missing.
// - Safe from any thread; nothing is kept.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/result.h"

namespace engine {

// The numbers a field accepts, both ends included: whole numbers when T is an integer type.
template <class T>
struct NumberRange {
    T low;
    T high;
};

// A value from outside, as its reader found it, in the terms the checked read needs.
class OutsideValue {
  public:
    enum class Kind { Missing, Null, Boolean, Number, Text, List, Object };

    static OutsideValue Number(double value);
    static OutsideValue Integer(std::int64_t value);
    static OutsideValue Boolean(bool value);
    static OutsideValue Text(std::string_view text);
    static OutsideValue Null() { return OutsideValue(Kind::Null); }
    static OutsideValue List() { return OutsideValue(Kind::List); }
    static OutsideValue Object() { return OutsideValue(Kind::Object); }
    static OutsideValue Missing() { return OutsideValue(Kind::Missing); }
    // A text that stands where a number should (a piece of push data, a remote value): the
    // number when the whole text, ASCII white space around it aside, is one in the invariant
    // form (a sign, digits, a fraction after ".", an exponent: "50", " -2 ", "+1.5", "1e3";
    // "nan" and "inf" read as those, which the checked read then refuses), and otherwise the
    // text. A whole number that fits 64 bits is kept exactly, however many digits it has.
    static OutsideValue NumberInText(std::string_view text);

    Kind kind() const { return kind_; }
    // A number's nearest double (0 for every other kind), and its exact value when it is an
    // integer that fits 64 bits.
    double number() const { return number_; }
    const std::optional<std::int64_t>& exact() const { return exact_; }
    // As a failure shows it: 4294967301, 1e+97, the text "abc", true, null, a list, missing.
    std::string Shown() const;

  private:
    explicit OutsideValue(Kind kind) : kind_(kind) {}

    Kind kind_;
    double number_ = 0;
    std::optional<std::int64_t> exact_;
    bool boolean_ = false;
    std::string text_;  // a text's quoted start, ready to show
};

// A text from outside in double quotes, as a one-line failure may carry it: printable ASCII,
// every other byte written out, and cut after 40 bytes ("two\\nlines").
std::string QuoteOutsideText(std::string_view text);

namespace outside_number_detail {
// Whether `value` is a finite number from low to high. NaN fails both comparisons; an infinity
// fails one.
inline bool FiniteWithin(const OutsideValue& value, double low, double high) {
    const double number = value.number();
    return value.kind() == OutsideValue::Kind::Number && number >= low && number <= high &&
           std::isfinite(number);
}
Result<std::int64_t> CheckWhole(const OutsideValue& value, std::int64_t low, std::int64_t high,
                                std::string_view name);
Result<double> CheckFinite(const OutsideValue& value, double low, double high,
                           std::string_view lowShown, std::string_view highShown,
                           std::string_view name);
}  // namespace outside_number_detail

// A number as a failure shows it: integers below 10^15 in all their digits (1000000), others
// in their shortest form (0.5, 1e+97, 9223372036854775808), and NaN, infinity, -infinity.
std::string ShowNumber(double number);
std::string ShowNumber(float number);

// `value` as a T within `range`, or the failure naming `name`; see the contract above.
template <class T>
Result<T> CheckNumber(const OutsideValue& value, NumberRange<T> range, std::string_view name) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, "a number type");
    if constexpr (std::is_integral_v<T>) {
        static_assert(sizeof(T) < sizeof(std::int64_t) || std::is_signed_v<T>,
                      "whole numbers are checked in 64 signed bits");
        auto whole = outside_number_detail::CheckWhole(value, range.low, range.high, name);
        if (!whole) return Failure{whole.error()};
        return static_cast<T>(*whole);
    } else {
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>, "float or double");
        // The range is shown only in a failure: tables read thousands of numbers.
        if (outside_number_detail::FiniteWithin(value, static_cast<double>(range.low),
                                                static_cast<double>(range.high))) {
            return static_cast<T>(value.number());
        }
        auto finite = outside_number_detail::CheckFinite(
            value, static_cast<double>(range.low), static_cast<double>(range.high),
            ShowNumber(range.low), ShowNumber(range.high), name);
        if (!finite) return Failure{finite.error()};
        return static_cast<T>(*finite);
    }
}

}  // namespace engine
