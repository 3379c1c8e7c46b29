#include "engine/number_format.h"

#include <array>
#include <atomic>
#include <charconv>
#include <cmath>

namespace engine {

namespace {
std::atomic<PercentPattern> gPercentPattern{PercentPattern::NoSpace};
}

void SetPercentPattern(PercentPattern pattern) {
    gPercentPattern = pattern;
}
PercentPattern GetPercentPattern() {
    return gPercentPattern;
}

std::string FormatPercent(double fraction) {
    // The product is rounded as a decimal would be: 0.505 × 100 is 50.4999… in binary, so nudge
    // by a few units in the last place before rounding halves away from zero.
    const double scaled = fraction * 100.0;
    const double nudged = scaled + std::copysign(std::abs(scaled) * 1e-12, scaled);
    const long long whole = std::llround(nudged);
    std::string text = std::to_string(whole);
    text += gPercentPattern == PercentPattern::SpaceBeforeSign ? " %" : "%";
    return text;
}

std::string ShortestText(double value) {
    std::array<char, 32> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), written.ptr);
}

}  // namespace engine
