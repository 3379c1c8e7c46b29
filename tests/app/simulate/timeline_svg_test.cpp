#include "app/simulate/timeline_svg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "svg_document.h"

namespace {

using simulate::Timeline;
using simulate::TimelineSvg;
using simulate::testing::Document;
using simulate::testing::Element;
using simulate::testing::ReadSvg;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

Document Drawn(const Timeline& timeline) {
    return simulate::testing::ExpectSvgPicture(TimelineSvg(timeline));
}

// The tooltips of the spans (rectangles) and marks (diamonds), in drawing order.
std::vector<std::string> Tooltips(const Document& document, const char* shape) {
    std::vector<std::string> tooltips;
    for (const Element* element : document.root.All(shape)) {
        if (const Element* title = element->Child("title")) tooltips.push_back(title->text);
    }
    return tooltips;
}

std::vector<std::string> Texts(const Document& document) {
    std::vector<std::string> texts;
    for (const Element* text : document.root.All("text")) texts.push_back(text->text);
    return texts;
}

bool Shows(const Document& document, const std::string& wanted) {
    for (const auto& text : Texts(document)) {
        if (text.find(wanted) != std::string::npos) return true;
    }
    return false;
}

Timeline ASession() {
    Timeline timeline;
    timeline.title = "session 7, seed 1234";
    timeline.seconds = 1800;
    timeline.lanes = {"scene", "level", "interstitial", "banner", "memory", "remote"};
    timeline.spans = {{"scene", "MainMenu", 0, 40},  {"scene", "GamePlay", 40, 1800},
                      {"level", "level 1", 50, 400}, {"interstitial", "admob", 410, 415},
                      {"banner", "top", 0, 1800},    {"memory", "OK", 0, 1800}};
    timeline.marks = {{"remote", "report 1 (updated)", 2.5}, {"remote", "report 2", 42.5}};
    return timeline;
}

TEST(TimelineSvg, DrawsEveryLaneSpanAndMarkOfASession) {
    const Timeline timeline = ASession();
    const Document document = Drawn(timeline);
    for (const auto& lane : timeline.lanes) EXPECT_TRUE(Shows(document, lane)) << lane;
    EXPECT_TRUE(Shows(document, "session 7, seed 1234"));
    const auto spans = Tooltips(document, "rect");
    ASSERT_EQ(spans.size(), timeline.spans.size());
    EXPECT_EQ(spans[0], "MainMenu: 0.0 s to 40.0 s (40.0 s)");
    EXPECT_EQ(spans[2], "level 1: 50.0 s to 6:40.0 (5:50.0)");
    const auto marks = Tooltips(document, "path");
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0], "report 1 (updated) at 2.5 s");
    // Wide enough for their names: the level and the long spans say what they are.
    EXPECT_TRUE(Shows(document, "level 1"));
    EXPECT_TRUE(Shows(document, "GamePlay"));
}

TEST(TimelineSvg, ALaneOnlyTheDataNamesGetsARowOfItsOwn) {
    Timeline timeline = ASession();
    timeline.marks.push_back({"violation", "two interstitials 3 s apart", 900});
    const Document document = Drawn(timeline);
    EXPECT_TRUE(Shows(document, "violation"));
    EXPECT_EQ(Tooltips(document, "path").size(), 3u);
}

TEST(TimelineSvg, DataTextIsEscapedAndMadeValid) {
    Timeline timeline;
    timeline.title = "<b>\"quoted\" & 'apostrophe'</b>";
    timeline.seconds = 60;
    const std::string label = "<script>alert(\"x&y\")</script>";
    timeline.spans = {
        {"lane <1>", label, 1, 50},
        {"lane <1>", std::string("bad \xFF\xFE bytes\n\x01 and \xEF\xBF\xBF"), 51, 52}};
    const std::string svg = TimelineSvg(timeline);
    EXPECT_EQ(svg.find("<script"), std::string::npos);
    EXPECT_EQ(svg.find("<b>"), std::string::npos);
    const Document document = Drawn(timeline);
    EXPECT_EQ(document.root.Child("title")->text, timeline.title);
    EXPECT_TRUE(Shows(document, "lane <1>"));
    const auto spans = Tooltips(document, "rect");
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].substr(0, label.size()), label);
    const std::string repaired = "bad \xEF\xBF\xBD\xEF\xBF\xBD bytes   and \xEF\xBF\xBD";
    EXPECT_EQ(spans[1].substr(0, repaired.size()), repaired);
}

TEST(TimelineSvg, ALongLabelIsCut) {
    Timeline timeline;
    timeline.seconds = 10;
    timeline.spans = {{"level", std::string(100000, 'x'), 0, 10}};
    const Document document = Drawn(timeline);
    const auto spans = Tooltips(document, "rect");
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_LT(spans[0].size(), 1000u);
    EXPECT_NE(spans[0].find("\xE2\x80\xA6"), std::string::npos);  // "…" says it was cut
}

struct TimesCase {
    const char* name;
    double seconds;
    double start;
    double end;
    const char* tooltip;  // null: left out
};

class TimelineTimes : public testing::TestWithParam<TimesCase> {};

TEST_P(TimelineTimes, AreHeldToTheSessionOrLeftOut) {
    const TimesCase& c = GetParam();
    Timeline timeline;
    timeline.seconds = c.seconds;
    timeline.spans = {{"level", "x", c.start, c.end}};
    timeline.marks = {{"remote", "m", c.start}};
    const Document document = Drawn(timeline);
    const auto spans = Tooltips(document, "rect");
    if (c.tooltip == nullptr) {
        EXPECT_TRUE(spans.empty());
        EXPECT_TRUE(Shows(document, "left out: 1 span"));
    } else {
        ASSERT_EQ(spans.size(), 1u);
        EXPECT_EQ(spans[0], c.tooltip);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimelineTimes,
    testing::Values(TimesCase{"inside", 100, 10, 20, "x: 10.0 s to 20.0 s (10.0 s)"},
                    TimesCase{"negativeStart", 100, -5, 20, "x: 0.0 s to 20.0 s (20.0 s)"},
                    TimesCase{"minusInfinityStart", 100, -kInf, 20, "x: 0.0 s to 20.0 s (20.0 s)"},
                    TimesCase{"pastTheEnd", 100, 90, 150, "x: 1:30.0 to 1:40.0 (10.0 s)"},
                    TimesCase{"infiniteEnd", 100, 90, kInf, "x: 1:30.0 to 1:40.0 (10.0 s)"},
                    TimesCase{"nanStart", 100, kNaN, 20, nullptr},
                    TimesCase{"nanEnd", 100, 10, kNaN, nullptr},
                    TimesCase{"endBeforeStart", 100, 20, 10, nullptr},
                    TimesCase{"wholyBefore", 100, -20, -10, nullptr},
                    TimesCase{"wholyAfter", 100, 120, 130, nullptr},
                    // Without a length, the session lasts until its last finite moment.
                    TimesCase{"noLength", 0, 10, 20, "x: 10.0 s to 20.0 s (10.0 s)"},
                    TimesCase{"nanLength", kNaN, 10, 20, "x: 10.0 s to 20.0 s (10.0 s)"},
                    TimesCase{"infiniteLength", kInf, 10, kInf, "x: 10.0 s to 10.0 s (0.0 s)"}),
    [](const testing::TestParamInfo<TimesCase>& test) { return std::string(test.param.name); });

struct AxisCase {
    double seconds;
    const char* caption;
    std::vector<std::string> firstTicks;
};

class TimelineAxis : public testing::TestWithParam<AxisCase> {};

TEST_P(TimelineAxis, SpeaksInTheUnitTheLengthReadsBestIn) {
    const AxisCase& c = GetParam();
    Timeline timeline;
    timeline.seconds = c.seconds;
    timeline.lanes = {"level"};
    const auto texts = Texts(Drawn(timeline));
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.caption), texts.end()) << c.caption;
    const auto first = std::find(texts.begin(), texts.end(), c.firstTicks.front());
    ASSERT_NE(first, texts.end());
    ASSERT_GE(static_cast<std::size_t>(texts.end() - first), c.firstTicks.size());
    EXPECT_EQ(std::vector<std::string>(first, first + static_cast<long>(c.firstTicks.size())),
              c.firstTicks);
    // About ten ticks, whatever the length.
    const auto ticks = std::count_if(texts.begin(), texts.end(), [&](const std::string& t) {
        return !t.empty() && (std::isdigit(static_cast<unsigned char>(t[0])) != 0) &&
               t.find(' ') == std::string::npos;
    });
    EXPECT_GE(ticks, 5);
    EXPECT_LE(ticks, 21);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimelineAxis,
    testing::Values(AxisCase{0.5, "time (s)", {"0", "0.05", "0.1"}},
                    AxisCase{45, "time (s)", {"0", "5", "10", "15"}},
                    AxisCase{300, "time (s)", {"0", "30", "60", "90"}},
                    AxisCase{3600, "time (min)", {"0", "10", "20", "30"}},
                    AxisCase{36000, "time (h:mm)", {"0:00", "1:00", "2:00"}},
                    AxisCase{4 * 86400.0, "time (h:mm)", {"0:00", "12:00", "24:00"}}));

TEST(TimelineSvg, AnEmptyTimelineIsAPictureThatSaysSo) {
    for (const Timeline& timeline : {Timeline{}, Timeline{"t", 600, {"level", "banner"}, {}, {}}}) {
        const Document document = Drawn(timeline);
        EXPECT_TRUE(Shows(document, "nothing happened in this session"));
        EXPECT_TRUE(Tooltips(document, "rect").empty());
    }
}

TEST(TimelineSvg, ATenHourSessionWithThousandsOfSpansStaysSmall) {
    Timeline timeline;
    timeline.title = "ten hours";
    timeline.seconds = 36000;
    timeline.lanes = {"scene",    "level",  "pause",  "interstitial", "rewarded",
                      "app-open", "banner", "memory", "remote"};
    std::mt19937 random(7);
    std::uniform_real_distribution<double> moment(0, 36000), length(0.1, 30);
    for (int i = 0; i < 40000; ++i) {
        const double start = moment(random);
        const auto& lane = timeline.lanes[static_cast<std::size_t>(i) % timeline.lanes.size()];
        timeline.spans.push_back(
            {lane, "span " + std::to_string(i), start, start + length(random)});
        timeline.marks.push_back({lane, "mark " + std::to_string(i), start});
    }
    const std::string svg = TimelineSvg(timeline);
    EXPECT_LT(svg.size(), 4u * 1024 * 1024);
    const Document document = ReadSvg(svg);
    ASSERT_EQ(document.fault, "");
    // Nothing is lost from sight: merged shapes say how many they stand for.
    std::size_t spans = 0;
    for (const auto& tooltip : Tooltips(document, "rect")) {
        spans += tooltip.starts_with("span ") ? 1 : std::stoul(tooltip);
    }
    EXPECT_EQ(spans, timeline.spans.size());
    std::size_t marks = 0;
    for (const auto& tooltip : Tooltips(document, "path")) {
        marks += tooltip.starts_with("mark ") ? 1 : std::stoul(tooltip);
    }
    EXPECT_EQ(marks, timeline.marks.size());
}

TEST(TimelineSvg, ShapesAndTextAreBoundedWhateverTheData) {
    // Every lane full of wide spans and marks whose labels are all quotes, each of which escapes
    // to six bytes.
    Timeline timeline;
    timeline.seconds = 36000;
    const std::string quotes(5000, '"');
    for (int lane = 0; lane < 32; ++lane) {
        const std::string name = std::string(300, '&') + std::to_string(lane);
        for (int i = 0; i < 3000; ++i) {
            timeline.spans.push_back({name, quotes, i * 12.0, i * 12.0 + 11});
            timeline.marks.push_back({name, quotes, i * 12.0});
        }
    }
    const std::string svg = TimelineSvg(timeline);
    EXPECT_LT(svg.size(), 12u * 1024 * 1024);
    EXPECT_EQ(ReadSvg(svg).fault, "");
}

TEST(TimelineSvg, LanesBeyondWhatAPictureShowsAreLeftOut) {
    Timeline timeline;
    timeline.seconds = 10;
    for (int i = 0; i < 1000; ++i)
        timeline.spans.push_back({"lane " + std::to_string(i), "x", 1, 2});
    const std::string svg = TimelineSvg(timeline);
    EXPECT_LT(svg.size(), 64u * 1024);
    const Document document = Drawn(timeline);
    EXPECT_EQ(Tooltips(document, "rect").size(), 32u);
    EXPECT_TRUE(Shows(document, "left out: 968 spans"));
}

}  // namespace
