#pragma once
// A figure's spread over the sessions as a standalone SVG 1.1 histogram: equal bins over the
// values' range, a count over each bar, value and count axes, and the mean, median and 95th
// percentile drawn as lines and written out. Values that are NaN or infinite are left out (the
// picture says how many); no values, one value or all values equal still give a picture.

#include <cstddef>
#include <string>
#include <vector>

namespace simulate {

struct Histogram {
    std::string title;  // e.g. "interstitials per session-hour"
    std::string unit;   // the values' unit, under the value axis
    std::vector<double> values;
    int bins = 20;  // 1 to kMaxHistogramBins; outside that, the nearest of them
};

inline constexpr int kMaxHistogramBins = 200;

// How the finite values fall into the bins: bin i holds [low + i·w, low + (i+1)·w), the last one
// also `high`. When every value is the same there is one bin, low = high = that value.
struct HistogramBins {
    double low = 0;
    double high = 0;
    std::vector<std::size_t> counts;  // empty when there is no finite value
    std::size_t skipped = 0;          // values left out as not finite
};

HistogramBins BinValues(const Histogram& histogram);

std::string HistogramSvg(const Histogram& histogram);

}  // namespace simulate
