/*
 * Reads the thresholds out of one comma-separated text and writes each accepted value straight
 * into the caller's struct. The text is first cut into trimmed views, which are then read in
 * order. Fraction and Megabytes turn a part into a number or nothing, and Refused words the log
 * line for a part they reject. The local readers return whether to go on, so the && chain that
 * calls them ends at the first false.
 */
#include "world/memory_thresholds.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "platform/engine.h"

namespace Halvane::Quality {

namespace {

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// A leading '+' is read as the invariant culture reads it; from_chars alone refuses it.
std::string_view WithoutPlus(std::string_view text) {
    // In "+-5" the plus stays, so from_chars refuses the part instead of reading -5; a lone "+" is
    // refused the same way.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

std::optional<double> Fraction(std::string_view text) {
    text = WithoutPlus(text);
    double value = 0;
    const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use: "0.1x" reads as 0.1 with the x left
    // over, so the whole part must be used up.
    if (error != std::errc() || rest != text.data() + text.size()) return std::nullopt;
    // from_chars also reads "inf" and "nan", and a NaN would pass both range comparisons.
    if (!std::isfinite(value) || value < 0 || value > 1) return std::nullopt;
    return value;
}

std::optional<std::int64_t> Megabytes(std::string_view text) {
    text = WithoutPlus(text);
    std::int64_t value = 0;
    const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || rest != text.data() + text.size()) return std::nullopt;
    if (value < 0 || value > kMostThresholdMB) return std::nullopt;
    return value;
}

std::string Refused(std::size_t part, std::string_view text, const char* what) {
    return "aaa MemAdvisorMB part " + std::to_string(part) + " " + engine::QuoteOutsideText(text) +
           " is not " + what;
}

}  // namespace

std::vector<std::string> ApplyMemoryThresholds(std::string_view text,
                                               MemoryThresholds& thresholds) {
    std::vector<std::string> refused;
    std::vector<std::string_view> parts;
    text = Trim(text);
    // An empty text still gives one empty part, so part 0 is refused as unreadable and part 1 is
    // then reported absent.
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(Trim(text.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    const auto missing = [&](std::size_t part) {
        if (part < parts.size()) return false;
        refused.push_back("aaa MemAdvisorMB has no part " + std::to_string(part) +
                          "; the thresholds from it on are kept");
        return true;
    };
    // Both answer whether reading goes on.
    const auto fraction = [&](std::size_t part, double& into) {
        if (missing(part)) return false;
        if (const auto read = Fraction(parts[part])) {
            into = *read;
        } else {
            refused.push_back(Refused(part, parts[part], "a fraction from 0 to 1; kept"));
        }
        return true;
    };
    // With "0.1,x,0.12,150" only criticalHeap is set: the false returned for part 1 keeps parts 2
    // and 3 from being read.
    const auto megabytes = [&](std::size_t part, std::int64_t& into) {
        if (missing(part)) return false;
        const auto read = Megabytes(parts[part]);
        if (!read) {
            refused.push_back(Refused(part, parts[part],
                                      "a whole number of megabytes from 0 to 1073741824; the "
                                      "thresholds from it on are kept"));
            return false;
        }
        into = *read;
        return true;
    };
    (void)(fraction(0, thresholds.criticalHeap) && megabytes(1, thresholds.criticalRamMB) &&
           fraction(2, thresholds.nearCriticalHeap) && megabytes(3, thresholds.nearCriticalRamMB));
    return refused;
}

}  // namespace Halvane::Quality
