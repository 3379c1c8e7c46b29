/*
 * Tests the histogram in two stages: how BinValues sorts numbers into bins, and what HistogramSvg
 * draws from the same input. The binning table compares counts, range and skipped values exactly.
 * The picture tests read the SVG back into a tree of elements and look at its summary text and the
 * tooltips of its bars. Values that are not finite, equal values and ranges too wide for a double
 * go through both stages.
 */
#include "app/simulate/histogram_svg.h"

#include <gtest/gtest.h>

#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "svg_document.h"

namespace {

using simulate::BinValues;
using simulate::Histogram;
using simulate::HistogramSvg;
using simulate::testing::Document;
using simulate::testing::Element;
using simulate::testing::ReadSvg;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// From -kMax to kMax the width itself overflows to infinity, which is what the widest cases below
// are for.
constexpr double kMax = std::numeric_limits<double>::max();

struct BinCase {
    const char* name;
    std::vector<double> values;
    int bins;
    // Checked only when `counts` is not empty; without a finite value there is no range to speak
    // of.
    double low, high;
    std::vector<std::size_t> counts;
    std::size_t skipped;
};

class HistogramBinning : public testing::TestWithParam<BinCase> {};

// The sum of the counts and `skipped` is the number of values in each case.
TEST_P(HistogramBinning, CountsEachFiniteValueOnce) {
    const BinCase& c = GetParam();
    const auto bins = BinValues({"", "", c.values, c.bins});
    EXPECT_EQ(bins.counts, c.counts);
    EXPECT_EQ(bins.skipped, c.skipped);
    if (!c.counts.empty()) {
        // Exact comparison is right here: the ends are the smallest and largest finite values
        // themselves, not results of arithmetic.
        EXPECT_EQ(bins.low, c.low);
        EXPECT_EQ(bins.high, c.high);
    }
}

// A value on an inner edge goes to the bin above it: from -10 to 5 in 3 bins the width is 5, so
// -10 and -5 stand alone and 0 shares the last bin with 5. Equal values make a single bin whatever
// number was asked for, 0 bins count as 1, and 100000 are cut to 200.
INSTANTIATE_TEST_SUITE_P(
    Cases, HistogramBinning,
    testing::Values(BinCase{"empty", {}, 20, 0, 0, {}, 0},
                    BinCase{"onlyNotFinite", {kNaN, kInf, -kInf}, 20, 0, 0, {}, 3},
                    BinCase{"single", {3.5}, 20, 3.5, 3.5, {1}, 0},
                    BinCase{"allEqual", {2, 2, 2, 2}, 10, 2, 2, {4}, 0},
                    // The largest value falls in the last bin, not past it.
                    BinCase{"edges", {0, 1, 2, 3, 4}, 4, 0, 4, {1, 1, 1, 2}, 0},
                    BinCase{"uneven", {0, 0.1, 0.2, 9.9, 10}, 2, 0, 10, {3, 2}, 0},
                    BinCase{"notFiniteSkipped", {1, kNaN, 2, kInf, 3}, 2, 1, 3, {1, 2}, 2},
                    BinCase{"negative", {-10, -5, 0, 5}, 3, -10, 5, {1, 1, 2}, 0},
                    BinCase{"widerThanADouble", {-kMax, 0, kMax}, 2, -kMax, kMax, {1, 2}, 0},
                    BinCase{"noBinsMeansOne", {1, 2, 3}, 0, 1, 3, {3}, 0},
                    BinCase{"tooManyBinsCapped",
                            {0, 1},
                            100000,
                            0,
                            1,
                            [] {
                                std::vector<std::size_t> counts(200, 0);
                                // With 200 bins over 0 to 1, the two values land in the outermost
                                // bins and the 198 between stay at zero.
                                counts.front() = counts.back() = 1;
                                return counts;
                            }(),
                            0}),
    [](const testing::TestParamInfo<BinCase>& test) { return std::string(test.param.name); });

Document Drawn(const Histogram& histogram) {
    return simulate::testing::ExpectSvgPicture(HistogramSvg(histogram));
}

std::string Summary(const Document& document) {
    // The summary is the picture's second text element. at() throws if there are fewer, so a
    // picture without it fails the test instead of reading past the end.
    return document.root.All("text").at(1)->text;
}

std::vector<std::string> BarTooltips(const Document& document) {
    std::vector<std::string> tooltips;
    // Only a rect with a title of its own counts as a bar; other rects are passed over. Empty bins
    // have a tooltip too, as two values drawn in 20 bins are expected to give 20.
    for (const Element* rect : document.root.All("rect")) {
        if (const Element* title = rect->Child("title")) tooltips.push_back(title->text);
    }
    return tooltips;
}

TEST(HistogramSvg, ShowsTheBinsCountsAndFigures) {
    std::vector<double> values(100);
    // Fills in 1 to 100, so the figures can be worked out by hand: p95 lies at 1 + 0.95 × 99 =
    // 95.05, between two values, and each of the 10 bins is 9.9 wide and holds 10 values.
    std::iota(values.begin(), values.end(), 1.0);
    const Document document = Drawn({"impressions <per> hour", "impressions/h", values, 10});
    // The angle brackets must come back unchanged after parsing, which they do only if the writer
    // escaped them.
    EXPECT_EQ(document.root.Child("title")->text, "impressions <per> hour");
    EXPECT_EQ(Summary(document), "n = 100 · mean 50.5 · median 50.5 · p95 95.05 (impressions/h)");
    const auto bars = BarTooltips(document);
    ASSERT_EQ(bars.size(), 10u);
    EXPECT_EQ(bars.front(), "10 in 1 to 10.9");
    EXPECT_EQ(bars.back(), "10 in 90.1 to 100");
    std::vector<std::string> texts;
    for (const Element* text : document.root.All("text")) texts.push_back(text->text);
    for (const char* shown : {"10", "impressions/h", "count", "mean 50.5", "p95 95.05"}) {
        // Matches whole text elements, so "10" is not satisfied by a label that merely contains
        // it.
        EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << shown;
    }
}

struct PictureCase {
    const char* name;
    std::vector<double> values;
    std::string summary;
    std::size_t bars;
};

class HistogramPictures : public testing::TestWithParam<PictureCase> {};

// The number of bins asked for is fixed at 20, so an expected count of 1 or 0 comes from the
// values alone.
TEST_P(HistogramPictures, AreWellFormedWhateverTheValues) {
    const PictureCase& c = GetParam();
    const Document document = Drawn({"t", "s", c.values, 20});
    EXPECT_EQ(Summary(document), c.summary);
    EXPECT_EQ(BarTooltips(document).size(), c.bars);
}

// Figures cover the finite values only: "mixed" keeps 1 and 3, so p95 is 1 + 0.95 × 2 = 2.9. In
// "huge" p95 is 0.9 of the largest double, about 1.618e+308, and has to be reached without the
// range overflowing on the way. Without a finite value the summary gives no mean and no unit.
INSTANTIATE_TEST_SUITE_P(
    Cases, HistogramPictures,
    testing::Values(
        PictureCase{"empty", {}, "n = 0", 0},
        PictureCase{"onlyNaN", {kNaN, kNaN}, "n = 0 · 2 not finite, left out", 0},
        PictureCase{"single", {7}, "n = 1 · mean 7 · median 7 · p95 7 (s)", 1},
        PictureCase{"allEqual", {0, 0, 0}, "n = 3 · mean 0 · median 0 · p95 0 (s)", 1},
        PictureCase{"mixed",
                    {1, kInf, 3, kNaN},
                    "n = 2 · mean 2 · median 2 · p95 2.9 (s) · 2 not finite, left out",
                    20},
        PictureCase{"huge", {-kMax, kMax}, "n = 2 · mean 0 · median 0 · p95 1.618e+308 (s)", 20},
        PictureCase{"tiny",
                    {1e-300, 2e-300},
                    "n = 2 · mean 1.500e-300 · median 1.500e-300 · p95 1.950e-300 (s)",
                    20}),
    [](const testing::TestParamInfo<PictureCase>& test) { return std::string(test.param.name); });

}  // namespace
