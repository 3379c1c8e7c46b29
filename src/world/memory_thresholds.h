#pragma once
// The memory advisor's four thresholds and how their remote text sets them: "0.1,100,0.12,150"
// is the free-heap fraction and the available megabytes below which memory is critical, then
// the two below which it is approaching its limit.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Halvane::Quality {

struct MemoryThresholds {
    double criticalHeap = 0.2;
    std::int64_t criticalRamMB = 400;
    double nearCriticalHeap = 0.3;
    std::int64_t nearCriticalRamMB = 2500;
};

// The largest megabyte threshold taken: a petabyte, beyond any device, so that no arithmetic on
// it can overflow.
inline constexpr std::int64_t kMostThresholdMB = std::int64_t{1} << 30;

// Applies `text` over `thresholds`: the text is trimmed and split at commas, each part trimmed.
// Parts 0 and 2 are fractions (decimal numbers with a dot, from 0 to 1); one that does not read
// keeps its value and reading goes on. Parts 1 and 3 are whole megabytes (an optional sign, then
// digits, from 0 to kMostThresholdMB); one that does not read, or any missing part, stops the
// reading there, so the values read before it stay and the rest keep theirs. Returns one line
// for the log per part refused, empty when the whole text was taken.
std::vector<std::string> ApplyMemoryThresholds(std::string_view text, MemoryThresholds& thresholds);

}  // namespace Halvane::Quality
