/*
 * Sorts a value from outside into a kind, checks it against a range, and words the one-line
 * refusal when it doesn't fit. The factories fill an OutsideValue with a double and, where one
 * exists, an exact 64-bit integer; whole-number checks read only the integer, floating-point
 * checks only the double. Both checks turn to Refusal on failure, which asks the value to show
 * itself. No state is shared between calls.
 */
#include "engine/outside_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/log.h"

namespace engine {

namespace {

// Integers below this are shown in all their digits; larger ones and fractions shortest.
constexpr double kAllDigitsBelow = 1e15;
// 2^63: exact as a double, and the first double beyond every 64-bit signed integer.
constexpr double kBeyondInt64 = 9223372036854775808.0;

template <class F>
std::string ShortestOf(F number) {
    // NaN and infinities go first, so the cast below only meets finite values under 10^15, which
    // fit 64 bits. 1000000 prints in full, while 1e15 itself goes on to to_chars and reads
    // "1e+15".
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number < 0 ? "-infinity" : "infinity";
    if (std::trunc(number) == number && std::fabs(number) < kAllDigitsBelow) {
        return std::to_string(static_cast<std::int64_t>(number));
    }
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    return error == std::errc() ? std::string(buffer, end) : std::string("a number");
}

std::string Refusal(std::string_view name, std::string_view wanted, const OutsideValue& value) {
    std::string text(name);
    text += " must be ";
    text += wanted;
    text += ", not ";
    text += value.Shown();
    return text;
}

}  // namespace

OutsideValue OutsideValue::Number(double value) {
    OutsideValue number(Kind::Number);
    number.number_ = value;
    // Whole and within 64 bits: kept exactly, as a reader that had the integer would keep it.
    if (std::trunc(value) == value && value >= -kBeyondInt64 && value < kBeyondInt64) {
        // Infinity equals its own truncation, so it is the range test that leaves exact_ empty for
        // it; NaN already fails the equality. -2^63 fits and is let in, 2^63 would overflow the
        // cast and is not.
        number.exact_ = static_cast<std::int64_t>(value);
    }
    return number;
}

OutsideValue OutsideValue::Integer(std::int64_t value) {
    OutsideValue number(Kind::Number);
    // Rounds beyond 2^53: 9007199254740993 becomes 9007199254740992 here, and only exact_ still
    // holds the true value.
    number.number_ = static_cast<double>(value);
    number.exact_ = value;
    return number;
}

OutsideValue OutsideValue::Boolean(bool value) {
    OutsideValue boolean(Kind::Boolean);
    boolean.boolean_ = value;
    return boolean;
}

OutsideValue OutsideValue::Text(std::string_view text) {
    OutsideValue shown(Kind::Text);
    // Only the quoted, shortened copy is kept, so the caller's text need not outlive this call.
    shown.text_ = QuoteOutsideText(text);
    return shown;
}

OutsideValue OutsideValue::NumberInText(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    std::string_view number = text;
    // For blank text find_first_not_of gives npos, which min cuts to the full size; the next
    // line's npos + 1 then wraps to 0 and removes nothing more.
    number.remove_prefix(std::min(number.size(), number.find_first_not_of(kSpace)));
    number.remove_suffix(number.size() - (number.find_last_not_of(kSpace) + 1));
    // from_chars takes a minus sign only.
    if (number.size() > 1 && number.front() == '+' && number[1] != '-') number.remove_prefix(1);
    const char* first = number.data();
    const char* last = first + number.size();
    std::int64_t whole = 0;
    // Integers are tried first to keep digits a double would lose. "5.0" stops at the point and
    // falls through, yet Number still finds its exact 5.
    if (auto [end, error] = std::from_chars(first, last, whole);
        error == std::errc() && end == last) {
        return Integer(whole);
    }
    double real = 0;
    const auto [end, error] = std::from_chars(first, last, real);
    // Leftover characters, as in "12abc", make it text, and the untrimmed original is what a
    // refusal quotes.
    if (end != last || number.empty()) return Text(text);
    if (error == std::errc::result_out_of_range) {
        // Beyond a double either way, or so small it is 0: which, the exponent's sign says.
        const bool tiny = number.find("e-") != std::string_view::npos ||
                          number.find("E-") != std::string_view::npos;
        // "1e-999" becomes 0 and can pass a range holding 0; "1e999" becomes infinity, which both
        // checks refuse.
        const double beyond = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        return Number(number.front() == '-' ? -beyond : beyond);
    }
    if (error != std::errc()) return Text(text);
    return Number(real);
}

std::string OutsideValue::Shown() const {
    switch (kind_) {
        case Kind::Number:
            // The exact integer wins over the double, so a whole 1e17 shows all its digits here,
            // though ShowNumber gives "1e+17".
            return exact_ ? std::to_string(*exact_) : ShortestOf(number_);
        case Kind::Boolean:
            return boolean_ ? "true" : "false";
        case Kind::Text:
            return "the text " + text_;
        case Kind::Null:
            return "null";
        case Kind::List:
            return "a list";
        case Kind::Object:
            return "an object";
        case Kind::Missing:
            break;
    }
    return "missing";
}

std::string QuoteOutsideText(std::string_view text) {
    return '"' + OneLine(text, 40, TextBytes::AsciiOnly) + '"';
}

namespace outside_number_detail {

Result<std::int64_t> CheckWhole(const OutsideValue& value, std::int64_t low, std::int64_t high,
                                std::string_view name) {
    // A double beyond 64 bits, a fraction and no number at all are all outside any such range.
    const auto& exact = value.exact();
    // The kind and the presence of exact are tested before it is dereferenced. 2.5 has no exact
    // value and is refused whatever the range.
    if (value.kind() == OutsideValue::Kind::Number && exact && *exact >= low && *exact <= high) {
        return *exact;
    }
    return Failure{Refusal(
        name, "a whole number from " + std::to_string(low) + " to " + std::to_string(high), value)};
}

Result<double> CheckFinite(const OutsideValue& value, double low, double high,
                           std::string_view lowShown, std::string_view highShown,
                           std::string_view name) {
    // The bounds arrive already worded because they are widened to double here: a float 0.1 would
    // otherwise show as 0.10000000149011612.
    if (FiniteWithin(value, low, high)) return value.number();
    return Failure{Refusal(
        name, "a number from " + std::string(lowShown) + " to " + std::string(highShown), value)};
}

}  // namespace outside_number_detail

std::string ShowNumber(double number) {
    return ShortestOf(number);
}

// Kept apart from the double overload so that to_chars finds the shortest text for a float's own
// precision.
std::string ShowNumber(float number) {
    return ShortestOf(number);
}

}  // namespace engine
