/*
 * Reduces the records of a session's launches to one flat map of named numbers. A single pass over
 * the launches adds up counts, screen time, gaps and memory time; the rates and shares are worked
 * out afterwards, because they divide by the time of the whole session. Moments are compared only
 * within a launch, while totals run across launches.
 */
#include "app/simulate/session_figures.h"

#include <algorithm>
#include <array>
#include <vector>

namespace simulate {

namespace {

constexpr std::array<const char*, 5> kFormats = {"interstitial", "rewarded", "appOpen", "banner",
                                                 "rectangle"};
constexpr std::array<const char*, 3> kMemoryStates = {"OK", "ApproachingLimit", "Critical"};

// A launch without an end record is measured up to the last moment its ads records know of.
double LaunchSeconds(const LaunchResult& launch) {
    if (launch.records.end) return launch.records.end->t;
    return launch.records.ads.lastMoment;
}

// Seconds in each memory state: OK from the start, then as the record's changes say.
void AddMemory(const LaunchResult& launch, Figures& figures) {
    // For example, a change to Critical at 100 in a launch that ends at 160 gives OK 100 seconds
    // and Critical 60. The clamps to 0 keep a change recorded after the measured end from
    // subtracting time.
    std::string state = "OK";
    double since = 0;
    const double end = LaunchSeconds(launch);
    for (const auto& change : launch.records.memory) {
        figures["memory." + state] += std::max(0.0, change.t - since);
        state = change.value;
        since = change.t;
    }
    figures["memory." + state] += std::max(0.0, end - since);
}

// Takes a copy because it sorts, and needs at least one value: with none, the even branch would
// index out of range. For 30, 50, 90 and 110 it gives (50 + 90) / 2 = 70.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

Figures SessionFigures(const SessionResult& session) {
    Figures figures;
    double seconds = 0;
    std::map<std::string, FormatFigures> formats;
    std::map<std::string, double> onScreen;
    std::vector<double> gaps;
    double analytics = 0;
    // Counts start at 0, so that a session with none of them counts them as none.
    for (const char* state : kMemoryStates) figures[std::string("memory.") + state] = 0;
    for (const char* count : {"levels.played", "levels.completed", "coins.earned",
                              "remote.attempts", "remote.retries"}) {
        figures[count] = 0;
    }
    for (const auto& launch : session.launches) {
        const auto& records = launch.records;
        const double length = LaunchSeconds(launch);
        seconds += length;
        for (const auto& [format, counts] : records.ads.formats) {
            FormatFigures& sum = formats[format];
            sum.loads += counts.loads;
            sum.loaded += counts.loaded;
            sum.failed += counts.failed;
            sum.impressions += counts.impressions;
            sum.paidMicros += counts.paidMicros;
            sum.rewards += counts.rewards;
        }
        // A banner still showing has no end, so it counts up to the launch's end.
        for (const auto& span : records.ads.banners) {
            onScreen[span.format] += std::max(0.0, span.to.value_or(length) - span.from);
        }
        // Starts empty in each launch, so no gap is measured from one launch to the next.
        const FullScreenAd* last = nullptr;
        for (const auto& ad : records.ads.fullScreen) {
            if (ad.format != "interstitial") continue;
            // An interstitial with no recorded close yields no gap, yet it still becomes the one
            // the next is measured from. A close at 40 and a show at 100 give 60.
            if (last && last->closed) gaps.push_back(ad.shown - *last->closed);
            last = &ad;
        }
        analytics += records.analyticsEvents;
        for (const auto& event : records.levelEvents) {
            figures["levels.played"] += event.value.ends_with(" Select") ? 1 : 0;
        }
        for (const auto& level : records.levels) {
            figures["levels.completed"] += level.completed ? 1 : 0;
            if (level.completed) figures["coins.earned"] += level.reward;
        }
        // Reset per launch, so a launch's first fetch is never a retry. Failed, failed, succeeded
        // counts as three attempts and two retries.
        bool failedBefore = false;
        for (const auto& fetch : records.fetches) {
            figures["remote.attempts"] += 1;
            figures["remote.retries"] += failedBefore ? 1 : 0;
            failedBefore = !fetch.succeeded;
        }
        AddMemory(launch, figures);
    }
    const double hours = seconds / 3600;
    figures["session.hours"] = hours;
    figures["session.launches"] = static_cast<double>(session.launches.size());
    figures["violations"] = static_cast<double>(session.violations.size());
    for (const char* format : kFormats) {
        // Indexing adds a zeroed entry for a format the session never used, so its hourly rates
        // come out as 0, not missing.
        const FormatFigures& f = formats[format];
        const std::string stem = std::string("admob.") + format + ".";
        if (hours > 0) {
            figures[stem + "impressionsPerHour"] = f.impressions / hours;
            // Paid values are summed in millionths: 2500000 over half an hour is 2.5 / 0.5 = 5 per
            // hour.
            figures[stem + "paidPerHour"] = f.paidMicros / 1e6 / hours;
        }
        // Loads still unanswered stay out of the divisor: 10 loads with 6 filled and 2 failed give
        // 6 / 8 = 0.75.
        if (f.loaded + f.failed > 0) {
            figures[stem + "fillRate"] = static_cast<double>(f.loaded) / (f.loaded + f.failed);
        }
    }
    if (seconds > 0) {
        figures["banner.onScreenShare"] = onScreen["banner"] / seconds;
        figures["rectangle.onScreenShare"] = onScreen["rectangle"] / seconds;
        figures["analytics.eventsPerHour"] = analytics / hours;
    }
    if (!gaps.empty()) {
        figures["interstitial.gapMin"] = *std::min_element(gaps.begin(), gaps.end());
        figures["interstitial.gapMedian"] = Median(gaps);
    }
    figures["rewarded.offersTaken"] = formats["rewarded"].impressions;
    figures["rewarded.rewardsEarned"] = formats["rewarded"].rewards;
    return figures;
}

}  // namespace simulate
