#include "app/simulate/svg_writing.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

namespace svg = simulate::svg;

struct EscapeCase {
    std::string text;
    std::size_t maxBytes;
    std::string escaped;
};

class SvgEscaping : public testing::TestWithParam<EscapeCase> {};

TEST_P(SvgEscaping, GivesTextXmlCanCarry) {
    EXPECT_EQ(svg::Escaped(GetParam().text, GetParam().maxBytes), GetParam().escaped);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SvgEscaping,
    testing::Values(EscapeCase{"level 1", 200, "level 1"},
                    EscapeCase{"a<b>&\"c\"'d'", 200, "a&lt;b&gt;&amp;&quot;c&quot;&apos;d&apos;"},
                    EscapeCase{"line\nbreak\ttab\x7f", 200, "line break tab "},
                    EscapeCase{std::string("nul\0byte", 8), 200, "nul byte"},
                    EscapeCase{"bad \xC3 byte", 200, "bad \xEF\xBF\xBD byte"},
                    EscapeCase{"\xEF\xBF\xBE no character", 200, "\xEF\xBF\xBD no character"},
                    EscapeCase{"caf\xC3\xA9", 200, "caf\xC3\xA9"},
                    // Cut before a whole character, and marked.
                    EscapeCase{"abcdef", 5, "ab\xE2\x80\xA6"},
                    EscapeCase{"\xC3\xA9\xC3\xA9\xC3\xA9", 6, "\xC3\xA9\xC3\xA9\xC3\xA9"},
                    EscapeCase{"\xC3\xA9\xC3\xA9\xC3\xA9", 5, "\xC3\xA9\xE2\x80\xA6"},
                    EscapeCase{"&&&&&&", 8, "&amp;\xE2\x80\xA6"},
                    EscapeCase{"&&&&&&", 30, "&amp;&amp;&amp;&amp;&amp;&amp;"},
                    EscapeCase{"\"\"", 5, "\xE2\x80\xA6"}));

TEST(SvgNumbers, AreShortFiniteAndWithoutExponentForCoordinates) {
    const struct {
        double value;
        const char* number;
        const char* figure;
    } cases[] = {
        {0, "0", "0"},
        {-0.0, "0", "0"},
        {1.005, "1", "1.005"},
        {12.345, "12.35", "12.35"},
        {1234.5678, "1234.57", "1235"},
        {0.00012, "0", "0.00012"},
        {-3.5, "-3.5", "-3.5"},
        {1e300, "1000000000", "1.000e+300"},
        {std::numeric_limits<double>::quiet_NaN(), "0", "0"},
        {-std::numeric_limits<double>::infinity(), "0", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(svg::Number(c.value), c.number) << c.value;
        EXPECT_EQ(svg::Figure(c.value), c.figure) << c.value;
    }
}

TEST(SvgNumbers, StepsCutARangeIntoAboutSoManyPieces) {
    const struct {
        double range;
        int ticks;
        double step;
    } cases[] = {{100, 10, 10},   {45, 10, 5},
                 {0.5, 10, 0.05}, {7, 3, 2},
                 {3e6, 8, 5e5},   {0, 10, 1},
                 {-4, 10, 1},     {std::numeric_limits<double>::infinity(), 10, 1}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(svg::NiceStep(c.range, c.ticks), c.step) << c.range;
}

}  // namespace
