/*
 * Sorts a histogram's finite values into equal bins, works out their mean, median and 95th
 * percentile, and draws the result as SVG text. HistogramSvg builds a Picture, whose constructor
 * computes bins and figures once, and Draw then appends elements to one string. The order of
 * drawing matters, since later elements cover earlier ones: grid, value axis, bars, then the
 * figure lines. X and Y turn values and counts into pixels for all the drawing steps, so axes,
 * bars and lines agree. Wide ranges are handled in long double, because the difference of two
 * finite doubles can overflow.
 */
#include "app/simulate/histogram_svg.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/simulate/svg_writing.h"

namespace simulate {

namespace {

// The picture's frame, in pixels.
constexpr double kWidth = 800;
constexpr double kHeight = 460;
constexpr double kLeft = 70;
constexpr double kRight = 30;
// Room for the title at 24, the summary at 44 and the key line at kTop - 14, which is 64.
constexpr double kTop = 78;
constexpr double kBottom = 64;
// With the margins above, the plot is 700 by 318 pixels and its bottom edge lies at y = 396. SVG's
// y grows downwards, so higher counts have smaller y.
constexpr double kPlotWidth = kWidth - kLeft - kRight;
constexpr double kPlotHeight = kHeight - kTop - kBottom;
constexpr double kPlotBottom = kTop + kPlotHeight;
// Bounds the tick loops, so that a step too small for its range cannot fill the picture with
// lines.
constexpr int kMostTicks = 50;

struct Figures {
    std::size_t count = 0;
    double mean = 0;
    double median = 0;
    double p95 = 0;
};

// Between the two nearest ranks, as a spreadsheet's PERCENTILE does.
double Percentile(const std::vector<double>& sorted, double fraction) {
    // For 10, 20, 30, 40 and the fraction 0.95 the rank is 2.85, so the result is 30 * 0.15 + 40 *
    // 0.85 = 38.5. The list must be sorted and not empty: size() - 1 would wrap round on an empty
    // one.
    const double rank = fraction * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(rank));
    // At the fraction 1 there is no next value, so the last one stands on both sides.
    const auto above = std::min(below + 1, sorted.size() - 1);
    const double weight = rank - static_cast<double>(below);
    // Weighted as two parts so that values near the largest doubles do not overflow.
    return sorted[below] * (1 - weight) + sorted[above] * weight;
}

// Takes its own copy because it drops and sorts values, while the histogram's list stays as it
// was. Without a finite value all figures stay 0, and the count of 0 tells Summary to leave them
// out.
Figures FiguresOf(std::vector<double> values) {
    Figures figures;
    // Must come before the sort: a NaN compares false with everything, which breaks the ordering
    // std::sort requires.
    std::erase_if(values, [](double v) { return !std::isfinite(v); });
    if (values.empty()) return figures;
    std::sort(values.begin(), values.end());
    long double sum = 0;  // wider than a double: the sum of large values stays finite
    for (const double v : values) sum += v;
    figures.count = values.size();
    figures.mean = static_cast<double>(sum / static_cast<long double>(values.size()));
    figures.median = Percentile(values, 0.5);
    figures.p95 = Percentile(values, 0.95);
    return figures;
}

class Picture {
  public:
    explicit Picture(const Histogram& histogram)
        : histogram_(histogram),
          bins_(BinValues(histogram)),
          figures_(FiguresOf(histogram.values)) {}

    std::string Draw() const {
        const std::string title = histogram_.title.empty() ? "histogram" : histogram_.title;
        std::string out = svg::Begin(kWidth, kHeight, title);
        svg::AppendText(out, 12, 24, title, "font-size=\"16\" font-weight=\"bold\"");
        svg::AppendText(out, 12, 44, Summary(), "font-size=\"12\" fill=\"#555555\"");
        svg::AppendLine(out, kLeft, kTop, kLeft, kPlotBottom, "stroke=\"#333333\"");
        svg::AppendLine(out, kLeft, kPlotBottom, kLeft + kPlotWidth, kPlotBottom,
                        "stroke=\"#333333\"");
        svg::AppendText(out, kLeft + kPlotWidth / 2, kHeight - 14,
                        histogram_.unit.empty() ? std::string("value") : histogram_.unit,
                        "font-size=\"12\" text-anchor=\"middle\"");
        svg::AppendText(out, 16, kTop + kPlotHeight / 2, "count",
                        "font-size=\"12\" text-anchor=\"middle\" transform=\"rotate(-90 16 " +
                            svg::Number(kTop + kPlotHeight / 2) + ")\"");
        // Without bins there is no highest bar, and MostInABin would dereference the end of an
        // empty list. The steps below therefore rely on this return.
        if (bins_.counts.empty()) {
            svg::AppendText(out, kLeft + kPlotWidth / 2, kTop + kPlotHeight / 2, "no values",
                            "font-size=\"14\" text-anchor=\"middle\" fill=\"#555555\"");
            out += svg::End();
            return out;
        }
        DrawCountAxis(out);
        DrawValueAxis(out);
        DrawBars(out);
        DrawFigures(out);
        out += svg::End();
        return out;
    }

  private:
    std::string Summary() const {
        std::string text = "n = " + std::to_string(figures_.count);
        if (figures_.count > 0) {
            text += " · mean " + svg::Figure(figures_.mean) + " · median " +
                    svg::Figure(figures_.median) + " · p95 " + svg::Figure(figures_.p95);
            if (!histogram_.unit.empty()) text += " (" + histogram_.unit + ")";
        }
        if (bins_.skipped > 0) {
            text += " · " + std::to_string(bins_.skipped) + " not finite, left out";
        }
        return text;
    }

    // An exact comparison is enough, as BinValues copies both ends from the values themselves and
    // makes a single bin when they are equal.
    bool OneValue() const { return bins_.low == bins_.high; }

    // Where a value stands on the value axis; all equal, they stand in the middle.
    double X(double value) const {
        // Also keeps the division below from being 0 by 0.
        if (OneValue()) return kLeft + kPlotWidth / 2;
        const long double fraction = (static_cast<long double>(value) - bins_.low) /
                                     (static_cast<long double>(bins_.high) - bins_.low);
        return kLeft + static_cast<double>(fraction) * kPlotWidth;
    }

    // At least 1 whenever there are bins, since every finite value falls into one of them.
    std::size_t MostInABin() const {
        return *std::max_element(bins_.counts.begin(), bins_.counts.end());
    }

    // Counts are whole numbers, so the step is rounded up to a whole number and is at least 1.
    // Otherwise small counts could get ticks at fractions.
    double CountStep() const {
        return std::max(1.0, std::ceil(svg::NiceStep(static_cast<double>(MostInABin()), 5)));
    }

    // If the highest bar is 12 and the step 5, the axis ends at (2 + 1) * 5 = 15, and that bar's
    // top lies at 396 - 12 / 15 * 318 = 141.6. A highest bar of exactly 10 also gets 15, not 10.
    double Y(double count) const {
        const double step = CountStep();
        // A step above the highest bar, so that its count has room.
        const double top = (std::floor(static_cast<double>(MostInABin()) / step) + 1) * step;
        return kPlotBottom - count / top * kPlotHeight;
    }

    void DrawCountAxis(std::string& out) const {
        const double step = CountStep();
        // The half step allows one tick above the highest bar when that bar comes near it. With a
        // step of 5, a highest bar of 13 gets the tick at 15, while 12 stops at 10. No tick passes
        // the top that Y scales to.
        for (int i = 0; i <= kMostTicks && i * step <= static_cast<double>(MostInABin()) + step / 2;
             ++i) {
            const double y = Y(i * step);
            svg::AppendLine(out, kLeft - 5, y, kLeft + kPlotWidth, y,
                            i == 0 ? "stroke=\"#333333\"" : "stroke=\"#e4e4e4\"");
            svg::AppendText(out, kLeft - 8, y + 4, svg::Figure(i * step),
                            "font-size=\"11\" text-anchor=\"end\"");
        }
    }

    void DrawValueAxis(std::string& out) const {
        auto tick = [&](double value) {
            const double x = X(value);
            svg::AppendLine(out, x, kPlotBottom, x, kPlotBottom + 5, "stroke=\"#333333\"");
            svg::AppendText(out, x, kPlotBottom + 18, svg::Figure(value),
                            "font-size=\"11\" text-anchor=\"middle\"");
        };
        if (OneValue()) {
            tick(bins_.low);
            return;
        }
        const double range = bins_.high - bins_.low;
        const double step = svg::NiceStep(range, 8);
        // The range is a plain double here and can become infinite between two huge values of
        // opposite sign. Then, or when the steps would be too many, the even ticks below take
        // over.
        if (std::isfinite(range) && range / step <= kMostTicks) {
            // The first multiple of the step that is not below the low end: for a low of 12 and a
            // step of 5 it is 15. Ticks thus stand on round values, not on the edges of the bins.
            const double first = std::ceil(bins_.low / step) * step;
            for (int i = 0; i <= kMostTicks && first + i * step <= bins_.high; ++i) {
                tick(first + i * step);
            }
            return;
        }
        // A range too wide for a double, or too fine for its steps: five even ticks.
        for (int i = 0; i <= 4; ++i) tick(bins_.low + i * (bins_.high / 4 - bins_.low / 4));
    }

    void DrawBars(std::string& out) const {
        const std::size_t bins = bins_.counts.size();
        // A single value has no width to share out, so its bar takes 40% of the plot, from x = 280
        // to 560. Its middle is 420, where X puts the value's tick and figure lines.
        const double width = OneValue() ? kPlotWidth * 0.4 : kPlotWidth / static_cast<double>(bins);
        const double left0 = OneValue() ? kLeft + kPlotWidth * 0.3 : kLeft;
        const long double binWidth =
            (static_cast<long double>(bins_.high) - bins_.low) / static_cast<long double>(bins);
        for (std::size_t i = 0; i < bins; ++i) {
            const std::size_t count = bins_.counts[i];
            const double left = left0 + static_cast<double>(i) * width;
            const double from =
                static_cast<double>(bins_.low + binWidth * static_cast<long double>(i));
            // The last bin ends at the exact high value, so rounding in the multiplication does
            // not show in the tooltip.
            const double to =
                i + 1 == bins
                    ? bins_.high
                    : static_cast<double>(bins_.low + binWidth * static_cast<long double>(i + 1));
            const std::string tooltip =
                std::to_string(count) +
                (OneValue() ? " at " + svg::Figure(from)
                            : " in " + svg::Figure(from) + " to " + svg::Figure(to));
            const double top = Y(static_cast<double>(count));
            // Half a pixel is left free on each side to keep neighbouring bars apart. Even with
            // 200 bins of 3.5 pixels, 2.5 remain for the bar.
            svg::AppendRect(out, left + 0.5, top, width - 1, kPlotBottom - top, "fill=\"#4e79a7\"",
                            tooltip);
            const std::string shown = std::to_string(count);
            // A count wider than its bar would run into its neighbours, so it is left out there
            // and can still be read in the tooltip.
            if (count > 0 && svg::TextWidth(shown, 10) + 2 <= width) {
                svg::AppendText(out, left + width / 2, top - 4, shown,
                                "font-size=\"10\" text-anchor=\"middle\"");
            }
        }
    }

    void DrawFigures(std::string& out) const {
        struct Line {
            std::string_view name;
            double value;
            std::string_view style;
        };
        const Line lines[] = {
            {"mean", figures_.mean,
             "stroke=\"#e15759\" stroke-width=\"2\" stroke-dasharray=\"6 3\""},
            {"median", figures_.median, "stroke=\"#59a14f\" stroke-width=\"2\""},
            {"p95", figures_.p95, "stroke=\"#f28e2b\" stroke-width=\"2\" stroke-dasharray=\"2 2\""},
        };
        double legend = kLeft;
        for (const Line& line : lines) {
            const double x = X(line.value);
            svg::AppendLine(out, x, kTop, x, kPlotBottom, line.style);
            // A key above the plot, so that the lines need no labels of their own that could
            // cover each other.
            svg::AppendLine(out, legend, kTop - 14, legend + 22, kTop - 14, line.style);
            const std::string key = std::string(line.name) + " " + svg::Figure(line.value);
            svg::AppendText(out, legend + 28, kTop - 10, key, "font-size=\"11\"");
            // The text starts 28 after the key's left end, so 40 plus the text's width leaves 12
            // pixels before the next key.
            legend += 40 + svg::TextWidth(key, 11);
        }
    }

    // A reference, not a copy: the histogram must live as long as the Picture. HistogramSvg draws
    // within a single expression, so its argument does.
    const Histogram& histogram_;
    HistogramBins bins_;
    Figures figures_;
};

}  // namespace

HistogramBins BinValues(const Histogram& histogram) {
    HistogramBins bins;
    std::vector<double> finite;
    finite.reserve(histogram.values.size());
    for (const double v : histogram.values) {
        if (std::isfinite(v)) {
            finite.push_back(v);
        } else {
            ++bins.skipped;
        }
    }
    if (finite.empty()) return bins;
    const auto [low, high] = std::minmax_element(finite.begin(), finite.end());
    bins.low = *low;
    bins.high = *high;
    // Equal values would make the range 0 and the division below meaningless, so they return early
    // with one bin, whatever number of bins was asked for.
    if (bins.low == bins.high) {
        bins.counts = {finite.size()};
        return bins;
    }
    const int count = std::clamp(histogram.bins, 1, kMaxHistogramBins);
    bins.counts.assign(static_cast<std::size_t>(count), 0);
    // In long double, so that a range wider than the largest double still divides.
    const long double range = static_cast<long double>(bins.high) - bins.low;
    for (const double v : finite) {
        const long double at = (static_cast<long double>(v) - bins.low) / range * count;
        // From 0 to 10 in 5 bins, the value 4 gives 4 / 10 * 5 = 2 and goes into bin 2. The
        // highest value gives 5, one past the end, and is brought back into bin 4.
        const auto index = std::clamp(static_cast<long long>(std::floor(at)), 0LL,
                                      static_cast<long long>(count - 1));
        ++bins.counts[static_cast<std::size_t>(index)];
    }
    return bins;
}

std::string HistogramSvg(const Histogram& histogram) {
    return Picture(histogram).Draw();
}

}  // namespace simulate
