/*
 * Lays a session's launches end to end on one clock and turns their records into spans and marks.
 * Moments in a launch's records count from that launch's start, so each gets the running `offset`,
 * the summed length of the launches before it. Records of changes go through Changes, while
 * levels, ads and fetches are converted in place. Violations come last because they refer to
 * launches by number and need the start times gathered in the loop.
 */
#include "app/simulate/timeline_build.h"

#include <algorithm>

namespace simulate {

namespace {

// The records' "appOpen" has to become the "app-open" of the lane list, or those ads would land on
// a row of their own. Other formats pass unchanged.
std::string Lane(const std::string& format) {
    return format == "appOpen" ? "app-open" : format;
}

// Spans between the changes of a record: each value from its moment to the next one's.
template <class T, class Label>
void Changes(const std::vector<Moment<T>>& changes, double offset, double end,
             const std::string& lane, Label label, Timeline& timeline) {
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // The last value holds until the launch ends. With offset 100, changes at 5 and 20 and an
        // end of 60, the spans are 105 to 120 and 120 to 160. A value whose label is nullopt
        // leaves a gap.
        const double until = i + 1 < changes.size() ? changes[i + 1].t : end;
        if (auto text = label(changes[i].value)) {
            timeline.spans.push_back({lane, *text, offset + changes[i].t, offset + until});
        }
    }
}

}  // namespace

Timeline SessionTimeline(const SessionResult& session) {
    Timeline timeline;
    timeline.title = "session " + std::to_string(session.plan.index) + ", seed " +
                     std::to_string(session.plan.seed) + ", " + session.plan.country + ", " +
                     session.plan.memory + " memory";
    // The order here is the order of the rows from top to bottom.
    timeline.lanes = {"launch",   "scene",  "level",     "pause",  "interstitial", "rewarded",
                      "app-open", "banner", "rectangle", "memory", "remote",       "violation"};
    double offset = 0;
    std::vector<double> starts;
    for (std::size_t i = 0; i < session.launches.size(); ++i) {
        const LaunchResult& launch = session.launches[i];
        const LaunchRecords& r = launch.records;
        // A launch without a recorded end is taken to last until the final moment of its ad
        // records, and never less than zero, so `offset` cannot run backwards from this fallback.
        const double end = r.end ? r.end->t : std::max(r.ads.lastMoment, 0.0);
        starts.push_back(offset);
        const std::string name =
            "launch " + std::to_string(i + 1) + (launch.plan.adsFree ? " (ads-free)" : "");
        timeline.spans.push_back({"launch", name, offset, offset + end});
        timeline.marks.push_back({"launch", name + " starts", offset});
        Changes(
            r.scenes, offset, end, "scene",
            [](const std::string& s) { return std::optional<std::string>(s); }, timeline);
        Changes(
            r.away, offset, end, "pause",
            [](bool away) { return away ? std::optional<std::string>("away") : std::nullopt; },
            timeline);
        // The advisor starts OK and records its changes only.
        std::vector<Moment<std::string>> memory = {{0, "OK"}};
        // The seeded OK at 0 covers the time before the first change, or the whole launch when
        // there is none.
        memory.insert(memory.end(), r.memory.begin(), r.memory.end());
        Changes(
            memory, offset, end, "memory",
            [](const std::string& s) { return std::optional<std::string>(s); }, timeline);
        // A level from its select to the event that ends it.
        for (std::size_t e = 0; e < r.levelEvents.size(); ++e) {
            const auto& event = r.levelEvents[e];
            if (!event.value.ends_with(" Select")) continue;
            double until = end;
            // 7 is the length of " Select" with its space: "Level 3 Select" becomes "Level 3".
            // With no later event, the span keeps this name and runs to the launch's end.
            std::string label = event.value.substr(0, event.value.size() - 7);
            if (e + 1 < r.levelEvents.size() && !r.levelEvents[e + 1].value.ends_with(" Select")) {
                // The closing event also names the span, so the label tells how the level ended.
                until = r.levelEvents[e + 1].t;
                label = r.levelEvents[e + 1].value;
            }
            timeline.spans.push_back({"level", label, offset + event.t, offset + until});
        }
        // An ad still open when the launch ends is closed at that end.
        for (const auto& ad : r.ads.fullScreen) {
            timeline.spans.push_back(
                {Lane(ad.format),
                 ad.format + " " + std::to_string(ad.ad) + (ad.rewardEarned ? " (rewarded)" : ""),
                 offset + ad.shown, offset + ad.closed.value_or(end)});
        }
        for (const auto& span : r.ads.banners) {
            timeline.spans.push_back({span.format, span.format + " " + std::to_string(span.ad),
                                      offset + span.from, offset + span.to.value_or(end)});
        }
        for (const auto& fetch : r.fetches) {
            timeline.marks.push_back(
                {"remote", fetch.succeeded ? "fetch succeeded" : "fetch failed", offset + fetch.t});
        }
        offset += end;
    }
    for (const auto& violation : session.violations) {
        // Launches are numbered from 1 and `starts` from 0; a number below 1 counts as the first
        // launch. With starts 0 and 100, a violation in launch 2 at 12 s is marked at 112.
        const std::size_t launch = static_cast<std::size_t>(std::max(1, violation.launch)) - 1;
        const double at = (launch < starts.size() ? starts[launch] : 0) + violation.t;
        timeline.marks.push_back({"violation", violation.rule + ": " + violation.what, at});
    }
    timeline.seconds = offset;
    return timeline;
}

}  // namespace simulate
