#pragma once
// Numbers as the game shows them. The percent pattern follows the device's culture: "50%" by
// default, "50 %" where the culture puts a space before the sign.

#include <string>

namespace engine {

enum class PercentPattern { NoSpace, SpaceBeforeSign };

void SetPercentPattern(PercentPattern pattern);
PercentPattern GetPercentPattern();

// A fraction as a whole-number percentage: value × 100, halves rounded away from zero (0.505 →
// "51%"), then the pattern.
std::string FormatPercent(double fraction);

// A number in its shortest invariant form that reads back the same: "2.5", "120", "1e+21".
std::string ShortestText(double value);

}  // namespace engine
