/*
 * Draws a Timeline as an SVG picture with one row per lane, a time axis, spans as bars and marks
 * as diamonds. Picture's constructor gives the lanes their rows, settles the session's length and
 * keeps the items that fall within it. Draw then merges neighbours too close to tell apart, and
 * writes title, summary, lanes, axis and shapes in that order. Merging comes before any output
 * because the summary reports its count. Times stay in seconds until X turns them into pixels.
 */
#include "app/simulate/timeline_svg.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "app/simulate/svg_writing.h"

namespace simulate {

namespace {

// The picture's frame, in pixels.
constexpr double kWidth = 1400;
constexpr double kLaneNames = 130;  // the column of lane names on the left
constexpr double kRight = 24;
// The width left for time, 1246 pixels, between the lane names and the right margin.
constexpr double kPlot = kWidth - kLaneNames - kRight;
constexpr double kTop = 64;
constexpr double kLaneHeight = 26;
constexpr double kBottom = 48;
constexpr double kLabelSize = 11;

// Bounds for data of any size: more lanes than a picture can show are left out, and a picture
// draws at most so many shapes, shared among its lanes' spans and marks; a lane's beyond its
// share are drawn into its last one.
constexpr std::size_t kMaxLanes = 32;
constexpr std::size_t kMaxShapes = 16000;
// Spans closer than a pixel are merged when one of them is narrower than this: they could not be
// told apart anyway, and a long session has thousands of them.
constexpr double kThinSpan = 3;
// The longest session drawn, in seconds (about 32 years, the simulator's own limit).
constexpr double kMaxSeconds = 1e9;

// A time as a tooltip gives it: "12.5 s", "12:05.3" or "1:02:03".
std::string Clock(double seconds) {
    // Rounding to tenths happens before the form is chosen, so 59.96 s becomes 600 tenths and
    // "1:00.0", not "60.0 s". The clamp keeps the product within what llround can return.
    const long long tenths = std::llround(std::clamp(seconds, 0.0, kMaxSeconds) * 10);
    std::array<char, 48> text{};
    if (tenths < 600) {
        std::snprintf(text.data(), text.size(), "%lld.%lld s", tenths / 10, tenths % 10);
    } else if (tenths < 36000) {
        std::snprintf(text.data(), text.size(), "%lld:%02lld.%lld", tenths / 600, tenths / 10 % 60,
                      tenths % 10);
    } else {
        // From an hour on the tenths are dropped: 3725.4 s gives "1:02:05".
        const long long whole = tenths / 10;
        std::snprintf(text.data(), text.size(), "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                      whole % 60);
    }
    return text.data();
}

// The axis in the unit its length reads best in.
struct TimeAxis {
    double step = 1;  // seconds between ticks
    enum class Unit { Seconds, Minutes, Hours } unit = Unit::Seconds;

    std::string Caption() const {
        switch (unit) {
            case Unit::Seconds:
                return "time (s)";
            case Unit::Minutes:
                return "time (min)";
            case Unit::Hours:
                return "time (h:mm)";
        }
        return "";
    }

    std::string Tick(double seconds) const {
        switch (unit) {
            case Unit::Seconds:
                return svg::Figure(seconds);
            case Unit::Minutes:
                return svg::Figure(seconds / 60);
            case Unit::Hours: {
                // AxisFor picks hours from 18000 s, where the step is at least 1800 s, so ticks
                // fall on whole minutes: 5400 s is "1:30".
                const long long minutes = std::llround(seconds / 60);
                std::array<char, 32> text{};
                std::snprintf(text.data(), text.size(), "%lld:%02lld", minutes / 60, minutes % 60);
                return text.data();
            }
        }
        return "";
    }
};

// Chooses the unit from the length and a step near a tenth of it. For 700 s the unit is minutes
// and the wanted step 70 s, so the ticks are 120 s apart and read 0, 2, 4 up to 10.
TimeAxis AxisFor(double seconds) {
    constexpr double kTicks = 10;
    static constexpr std::array<double, 18> kSteps = {
        1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600, 7200, 10800, 21600, 43200, 86400};
    TimeAxis axis;
    axis.unit = seconds >= 5 * 3600 ? TimeAxis::Unit::Hours
                : seconds >= 600    ? TimeAxis::Unit::Minutes
                                    : TimeAxis::Unit::Seconds;
    const double wanted = seconds / kTicks;
    // The steps are the divisions clocks use, such as 15, 30 and 60, which a plain 1-2-5 series
    // would miss. The first one not below the wanted step gives at most about ten intervals.
    const auto step =
        std::find_if(kSteps.begin(), kSteps.end(), [&](double s) { return s >= wanted; });
    // Sessions under 10 s need steps below one second, where decimal steps read well: 5 s gives
    // 0.5 s.
    if (wanted < 1) {
        axis.step = svg::NiceStep(seconds, static_cast<int>(kTicks));
    } else if (step != kSteps.end()) {
        axis.step = *step;
    } else {
        // Past ten days the step is a round number of days: 20 days give a step of 2 days.
        axis.step = svg::NiceStep(seconds / 86400, static_cast<int>(kTicks)) * 86400;
    }
    return axis;
}

// A span or mark as drawn: on the picture's clock, held to the session.
struct Item {
    std::size_t lane = 0;
    double start = 0;
    double end = 0;  // = start for a mark
    // Points at the string inside the Timeline; nothing is copied.
    const std::string* label = nullptr;
};

// Holds one drawing's state. It keeps a reference to the Timeline and pointers to its strings, so
// the Timeline must outlive it and stay unchanged. Draw is meant to run once per object, since the
// merge count adds up across calls.
class Picture {
  public:
    explicit Picture(const Timeline& timeline) : timeline_(timeline) {
        // The order of these steps matters. Named lanes take the top rows before the items can add
        // others, and the length must be known before Place clamps times to it. Spans go before
        // marks, so lanes that spans add come above those that marks add.
        for (const auto& lane : timeline.lanes) LaneIndex(lane);
        seconds_ = Length();
        for (const auto& span : timeline.spans) {
            Place(span.lane, span.start, span.end, span.label, spans_, leftOutSpans_);
        }
        for (const auto& mark : timeline.marks) {
            Place(mark.lane, mark.at, mark.at, mark.label, marks_, leftOutMarks_);
        }
    }

    std::string Draw() {
        // Merged first, so that the summary can say how many were.
        std::vector<std::vector<Run>> spanRuns, markRuns;
        for (std::size_t lane = 0; lane < lanes_.size(); ++lane) {
            spanRuns.push_back(SpanRuns(lane));
            markRuns.push_back(MarkRuns(lane));
        }
        // An empty timeline still gets the height of one row, where the message below is written.
        // Twelve lanes give 64 + 312 + 48 = 424 pixels.
        const double height =
            kTop + static_cast<double>(std::max<std::size_t>(lanes_.size(), 1)) * kLaneHeight +
            kBottom;
        std::string out = svg::Begin(kWidth, height, Title());
        svg::AppendText(out, 12, 24, Title(), "font-size=\"16\" font-weight=\"bold\"");
        svg::AppendText(out, 12, 44, Summary(), "font-size=\"12\" fill=\"#555555\"");
        // Row backgrounds and grid lines are written first so that spans cover them; within a
        // lane, marks follow the spans and stay visible on top.
        DrawLanes(out);
        if (seconds_ > 0) DrawAxis(out, height - kBottom);
        if (spans_.empty() && marks_.empty()) {
            svg::AppendText(out, kLaneNames + kPlot / 2, kTop + 17,
                            "nothing happened in this session",
                            "font-size=\"13\" text-anchor=\"middle\" fill=\"#555555\"");
        }
        for (std::size_t lane = 0; lane < lanes_.size(); ++lane) {
            DrawSpans(out, lane, spanRuns[lane]);
            DrawMarks(out, lane, markRuns[lane]);
        }
        out += svg::End();
        return out;
    }

  private:
    std::string Title() const {
        return timeline_.title.empty() ? std::string("session timeline") : timeline_.title;
    }

    std::string Summary() const {
        std::string text = "length " + Clock(seconds_) + " · " + Counted(spans_.size(), "span") +
                           " · " + Counted(marks_.size(), "mark");
        if (merged_ > 0) {
            text += " · " + std::to_string(merged_) + " spans and marks drawn into a neighbour";
        }
        if (leftOutSpans_ + leftOutMarks_ > 0) {
            text += " · left out: " + Counted(leftOutSpans_, "span") + ", " +
                    Counted(leftOutMarks_, "mark") + " (no time in the session, or past " +
                    std::to_string(kMaxLanes) + " lanes)";
        }
        return text;
    }

    static std::string Counted(std::size_t count, std::string_view what) {
        return std::to_string(count) + " " + std::string(what) + (count == 1 ? "" : "s");
    }

    // The session's length: as given, or else up to its last finite moment.
    double Length() const {
        // A NaN, infinite, zero or negative length falls through to the one measured from the
        // items.
        if (std::isfinite(timeline_.seconds) && timeline_.seconds > 0) {
            return std::min(timeline_.seconds, kMaxSeconds);
        }
        double last = 0;
        auto reach = [&](double t) {
            if (std::isfinite(t)) last = std::max(last, t);
        };
        for (const auto& span : timeline_.spans) reach(span.end), reach(span.start);
        for (const auto& mark : timeline_.marks) reach(mark.at);
        // If the items reach no further than 0, one second is assumed, so the picture has an axis
        // and X a length to divide by.
        if (last == 0 && (!timeline_.spans.empty() || !timeline_.marks.empty())) last = 1;
        return std::min(last, kMaxSeconds);
    }

    // Returns the lane's row, adding one at the bottom for a new name. A repeated name gets the
    // row it already has, and a new one beyond kMaxLanes gets nullopt. `name` must be a string of
    // the Timeline, because its address is stored.
    std::optional<std::size_t> LaneIndex(const std::string& name) {
        const auto found = laneIndex_.find(name);
        if (found != laneIndex_.end()) return found->second;
        if (lanes_.size() >= kMaxLanes) return std::nullopt;
        laneIndex_.emplace(name, lanes_.size());
        lanes_.push_back(&name);
        return lanes_.size() - 1;
    }

    void Place(const std::string& laneName, double start, double end, const std::string& label,
               std::vector<Item>& into, std::size_t& leftOut) {
        // Comes before the checks on time, so an item that is then left out can still have added
        // its lane's row.
        const auto lane = LaneIndex(laneName);
        // NaN has no moment; a span wholly outside the session, or ending before it starts, has
        // nothing to show.
        if (!lane || std::isnan(start) || std::isnan(end) || end < start || end < 0 ||
            start > seconds_) {
            ++leftOut;
            return;
        }
        // A partly outside span is trimmed: -5 to 10 becomes 0 to 10, and an infinite end becomes
        // the session's end. A mark exactly at the session's end is kept.
        into.push_back(
            {*lane, std::clamp(start, 0.0, seconds_), std::clamp(end, 0.0, seconds_), &label});
    }

    std::size_t ShapesPerLane() const {
        // Half of a lane's share is for spans and half for marks. With 12 lanes, 16000 / 24 allows
        // 666 of each. The lanes are all known once the constructor is done, so the share does not
        // shift between lanes.
        return kMaxShapes / (2 * std::max<std::size_t>(lanes_.size(), 1));
    }

    double X(double seconds) const {
        // In a session of 700 s, 350 s lies at 130 + 623 = 753 pixels. A zero length puts
        // everything at the left edge instead of dividing by zero.
        return seconds_ > 0 ? kLaneNames + seconds / seconds_ * kPlot : kLaneNames;
    }

    static double LaneTop(std::size_t lane) {
        return kTop + static_cast<double>(lane) * kLaneHeight;
    }

    void DrawLanes(std::string& out) const {
        for (std::size_t lane = 0; lane < lanes_.size(); ++lane) {
            const double top = LaneTop(lane);
            if (lane % 2 == 0) {
                svg::AppendRect(out, kLaneNames, top, kPlot, kLaneHeight, "fill=\"#f4f4f4\"");
            }
            svg::AppendText(out, kLaneNames - 8, top + kLaneHeight / 2 + 4,
                            lanes_[lane]->empty() ? std::string("(no lane)") : *lanes_[lane],
                            "font-size=\"12\" text-anchor=\"end\"");
        }
    }

    void DrawAxis(std::string& out, double y) const {
        const TimeAxis axis = AxisFor(seconds_);
        svg::AppendLine(out, kLaneNames, y, kLaneNames + kPlot, y, "stroke=\"#333333\"");
        // A tick per step; the count is bounded because the step is about a tenth of the length.
        constexpr int kMostTicks = 100;
        // The small tolerance keeps the final tick when rounding puts i * step a hair past the
        // length; X then gets the smaller of the two, so the tick stays inside the plot.
        for (int i = 0; i <= kMostTicks && i * axis.step <= seconds_ * (1 + 1e-9); ++i) {
            const double t = i * axis.step;
            const double x = X(std::min(t, seconds_));
            svg::AppendLine(out, x, kTop, x, y, "stroke=\"#dddddd\"");
            svg::AppendLine(out, x, y, x, y + 5, "stroke=\"#333333\"");
            svg::AppendText(out, x, y + 18, axis.Tick(t),
                            "font-size=\"11\" text-anchor=\"middle\"");
        }
        svg::AppendText(out, kLaneNames + kPlot, y + 36, axis.Caption(),
                        "font-size=\"11\" text-anchor=\"end\" fill=\"#555555\"");
    }

    std::vector<const Item*> OnLane(const std::vector<Item>& items, std::size_t lane) const {
        std::vector<const Item*> on;
        for (const auto& item : items) {
            if (item.lane == lane) on.push_back(&item);
        }
        // SpanRuns and MarkRuns compare an item with the last run only, which needs rising starts.
        // The stable sort keeps items with equal starts in the Timeline's order, so the `first` of
        // a run does not vary.
        std::stable_sort(on.begin(), on.end(),
                         [](const Item* a, const Item* b) { return a->start < b->start; });
        return on;
    }

    // Neighbours on a lane drawn as one: `first` is what the run began with.
    struct Run {
        const Item* first = nullptr;
        double start = 0;
        double end = 0;
        std::size_t count = 0;
    };

    // Merges a lane's spans from left to right, tested in pixels. At one pixel per second, 0 to 10
    // and 10.5 to 12 are less than a pixel apart and the second is 1.5 pixels wide, so they become
    // one run from 0 to 12. Two touching spans of 10 pixels stay apart.
    std::vector<Run> SpanRuns(std::size_t lane) {
        const auto on = OnLane(spans_, lane);
        std::vector<Run> runs;
        for (const Item* span : on) {
            if (!runs.empty()) {
                Run& run = runs.back();
                const bool touching = X(span->start) <= X(run.end) + 1;
                const bool thin = X(run.end) - X(run.start) < kThinSpan ||
                                  X(span->end) - X(span->start) < kThinSpan;
                // Once the lane's share is used up, later spans join the last run however far away
                // they are, so the number of shapes stays bounded.
                if ((touching && thin) || runs.size() >= ShapesPerLane()) {
                    // A span inside the run may end before it, so the end must not move back.
                    run.end = std::max(run.end, span->end);
                    ++run.count;
                    ++merged_;
                    continue;
                }
            }
            runs.push_back({span, span->start, span->end, 1});
        }
        return runs;
    }

    void DrawSpans(std::string& out, std::size_t lane, const std::vector<Run>& runs) const {
        const double top = LaneTop(lane) + 3;
        const double height = kLaneHeight - 6;
        const std::string fill =
            "fill=\"" + std::string(svg::Colour(lane)) + "\" fill-opacity=\"0.85\"";
        // A white edge parts neighbours of one colour (OK, then approaching the limit); a thin
        // span would be all edge.
        const std::string edged = fill + " stroke=\"#ffffff\" stroke-width=\"1\"";
        for (const Run& run : runs) {
            const double x = X(run.start);
            // A span of no length still gets one pixel, so it can be seen and hovered over.
            const double width = std::max(X(run.end) - x, 1.0);
            const std::string& label = *run.first->label;
            const std::string tooltip =
                run.count == 1 ? label + ": " + Clock(run.start) + " to " + Clock(run.end) + " (" +
                                     Clock(run.end - run.start) + ")"
                               : std::to_string(run.count) + " spans from " + Clock(run.start) +
                                     " to " + Clock(run.end) + ", the first: " + label;
            svg::AppendRect(out, x, top, width, height, width > 2 * kThinSpan ? edged : fill,
                            tooltip);
            // A merged run has no single name, so its first label appears in the tooltip only. The
            // 6 pixels are a margin of 3 on both sides: a label of ten characters needs 72.
            if (run.count == 1 && !label.empty() &&
                svg::TextWidth(label, kLabelSize) + 6 <= width) {
                svg::AppendText(out, x + 3, top + height / 2 + 4, label,
                                "font-size=\"11\" fill=\"#111111\"");
            }
        }
    }

    std::vector<Run> MarkRuns(std::size_t lane) {
        const auto on = OnLane(marks_, lane);
        std::vector<Run> runs;
        for (const Item* mark : on) {
            if (!runs.empty() &&
                (X(mark->start) - X(runs.back().start) < 1 || runs.size() >= ShapesPerLane())) {
                ++runs.back().count;
                ++merged_;
                continue;
            }
            runs.push_back({mark, mark->start, mark->start, 1});
        }
        return runs;
    }

    void DrawMarks(std::string& out, std::size_t lane, const std::vector<Run>& runs) const {
        const double middle = LaneTop(lane) + kLaneHeight / 2;
        const std::string colour(svg::Colour(lane));
        // Marks are labelled on a lane of marks only: on a lane with spans they would cover theirs.
        const bool besideSpans = std::any_of(spans_.begin(), spans_.end(),
                                             [&](const Item& span) { return span.lane == lane; });
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const Run& run = runs[i];
            const double x = X(run.start);
            const std::string& label = *run.first->label;
            // Starts at the top corner and goes round by relative steps, giving a diamond 12
            // pixels wide and 14 high centred on the moment.
            out += "<path d=\"M " + svg::Number(x) + " " + svg::Number(middle - 7) +
                   " l 6 7 l -6 7 l -6 -7 z\" fill=\"" + colour +
                   "\" stroke=\"#222222\" stroke-width=\"1\"><title>" +
                   svg::Escaped(run.count == 1 ? label + " at " + Clock(run.start)
                                               : std::to_string(run.count) + " marks at " +
                                                     Clock(run.start) + ", the first: " + label,
                                svg::kMaxTooltipBytes) +
                   "</title></path>\n";
            // The label beside the diamond when it has room before the next one.
            const double room =
                (i + 1 < runs.size() ? X(runs[i + 1].start) : kLaneNames + kPlot) - x - 16;
            if (run.count == 1 && !besideSpans && !label.empty() &&
                svg::TextWidth(label, kLabelSize) <= room) {
                svg::AppendText(out, x + 9, middle + 4, label, "font-size=\"11\" fill=\"#111111\"");
            }
        }
    }

    // Not owned; `lanes_` and the items' labels point into it.
    const Timeline& timeline_;
    double seconds_ = 0;
    std::vector<const std::string*> lanes_;
    // Row numbers by name; the values are positions in `lanes_`, so both must grow together.
    std::map<std::string, std::size_t> laneIndex_;
    std::vector<Item> spans_;
    std::vector<Item> marks_;
    // Counts the items absorbed into a run, not the runs: five spans drawn as one add 4.
    std::size_t merged_ = 0;
    std::size_t leftOutSpans_ = 0;
    std::size_t leftOutMarks_ = 0;
};

}  // namespace

std::string TimelineSvg(const Timeline& timeline) {
    // The Picture is a temporary that lives until Draw has returned its string, so its pointers
    // into `timeline` do not outlast the call.
    return Picture(timeline).Draw();
}

}  // namespace simulate
