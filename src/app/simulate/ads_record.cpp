/*
 * Turns an ads record, one JSON object a line, into ads, banner spans and per-format figures, and
 * checks the result against the pacing and overlap rules. Parse makes one pass in line order: a
 * full-screen Show call waits in a pending list until an impression puts the ad in fullScreen or
 * an ending puts it in unshown, while other formats go through a visibility state kept per ad
 * number. The checks read the finished record and rely on fullScreen being in order of impression.
 */
#include "app/simulate/ads_record.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/data_file.h"

namespace simulate {

namespace {

// Parse follows a format outside these three, even an unknown one, as a banner view.
bool IsFullScreen(const std::string& format) {
    return format == "interstitial" || format == "rewarded" || format == "appOpen";
}

// Searches from the newest entry back, so the latest ad with a number gets the event. The pointer
// holds until the vector next changes.
FullScreenAd* Find(std::vector<FullScreenAd>& ads, int ad) {
    for (auto it = ads.rbegin(); it != ads.rend(); ++it) {
        if (it->ad == ad) return &*it;
    }
    return nullptr;
}

// A banner view as the sandbox plays it, to tell when it is visible.
struct BannerView {
    bool loaded = false;
    bool hidden = false;
    bool destroyed = false;
    bool Visible() const { return loaded && !hidden && !destroyed; }
};

// Compares visibility before and after the entry, so only a change opens or closes a span. Loaded
// at 5, Hide at 9 and Show at 12 give one span from 5 to 9 and an open one from 12.
void FollowBannerView(BannerView& view, const std::string& call, const std::string& event,
                      const std::string& format, int ad, double t,
                      std::vector<BannerSpan>& banners) {
    const bool wasVisible = view.Visible();
    // An impression proves a load the record may have left out.
    if (event == "loaded" || event == "impression") view.loaded = true;
    if (call == "Show") view.hidden = false;
    if (call == "Hide") view.hidden = true;
    // Nothing clears this flag: a destroyed number stays invisible even if a later load or Show
    // names it.
    if (call == "Destroy") view.destroyed = true;
    if (view.Visible() && !wasVisible) banners.push_back({format, ad, t, {}});
    if (!view.Visible() && wasVisible) {
        for (auto& span : banners) {
            if (span.ad == ad && !span.to) span.to = t;
        }
    }
}

std::string TextOf(const nlohmann::json& entry, const char* member) {
    return entry.contains(member) && entry[member].is_string() ? entry[member].get<std::string>()
                                                               : std::string();
}

}  // namespace

AdsRecord AdsRecord::Read(const std::filesystem::path& file) {
    auto text = engine::ReadCapped(file, kMaxAdsRecordBytes);
    // Without text the result is a default record, whose firstMoment of -1 tells that no line was
    // read.
    return text ? Parse(*text) : AdsRecord{};
}

AdsRecord AdsRecord::Parse(std::string_view text) {
    AdsRecord record;
    // Full-screen ads shown and not yet ended or impressed, by creative.
    std::vector<FullScreenAd> pending;
    std::map<int, BannerView> bannerViews;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        // With exceptions off, a malformed or empty line gives a discarded value, which is not an
        // object and so is skipped below.
        const auto entry = nlohmann::json::parse(text.substr(start, end - start), nullptr, false);
        start = end + 1;
        if (!entry.is_object() || !entry.contains("t") || !entry["t"].is_number()) continue;
        const double t = entry["t"].get<double>();
        // Taken before the format is looked at, so a line that names no ad still stretches the
        // record's time range.
        if (record.firstMoment < 0) record.firstMoment = t;
        record.lastMoment = t;
        if (!entry.contains("format") || !entry["format"].is_string()) continue;
        const std::string format = entry["format"].get<std::string>();
        const int ad =
            entry.contains("ad") && entry["ad"].is_number_integer() ? entry["ad"].get<int>() : 0;
        FormatFigures& figures = record.formats[format];
        const bool fullScreen = IsFullScreen(format);
        const std::string call = TextOf(entry, "call");
        // An entry with a call counts as a call alone; its event, if it has one, is ignored.
        const std::string event = call.empty() ? TextOf(entry, "event") : std::string();
        if (!fullScreen)
            FollowBannerView(bannerViews[ad], call, event, format, ad, t, record.banners);
        if (!call.empty()) {
            if (call == "Load") ++figures.loads;
            if (call == "Show" && fullScreen) pending.push_back({format, ad, t, {}, 0, false});
            continue;
        }
        if (event.empty()) continue;
        if (event == "loaded") ++figures.loaded;
        if (event == "failedToLoad") ++figures.failed;
        if (event == "paid" && entry.contains("micros") && entry["micros"].is_number()) {
            figures.paidMicros += entry["micros"].get<double>();
        }
        if (event == "rewardEarned") {
            ++figures.rewards;
            if (FullScreenAd* shown = Find(record.fullScreen, ad)) shown->rewardEarned = true;
        }
        if (event == "impression") {
            ++figures.impressions;
            if (!fullScreen) ++record.bannerImpressions;
        }
        if (!fullScreen) continue;
        // The ad is timed from its impression, not from the Show call, and its pending entry goes
        // so that it isn't listed as unshown too. A repeated impression of the number raises the
        // figures but adds no second ad.
        if (event == "impression" && !Find(record.fullScreen, ad)) {
            FullScreenAd shown{format, ad, t, {}, 0, false};
            for (auto it = pending.begin(); it != pending.end(); ++it) {
                if (it->ad == ad) {
                    pending.erase(it);
                    break;
                }
            }
            record.fullScreen.push_back(shown);
        }
        if (event == "closed" || event == "failedToPresent") {
            if (FullScreenAd* shown = Find(record.fullScreen, ad)) {
                ++shown->endings;
                // The first close gives the time; later ones only raise `endings`, which is how an
                // ad ended twice shows up.
                if (event == "closed" && !shown->closed) shown->closed = t;
            } else if (FullScreenAd* waiting = Find(pending, ad)) {
                ++waiting->endings;
                // Copied before the erase, which invalidates `waiting`. The pointer's distance
                // from data() is the element's index.
                record.unshown.push_back(*waiting);
                pending.erase(pending.begin() + (waiting - pending.data()));
            } else if (FullScreenAd* ended = Find(record.unshown, ad)) {
                ++ended->endings;
            } else {
                // An ending of an ad that was never shown: an ending too many.
                record.unshown.push_back({format, ad, t, {}, 1, false});
            }
        }
    }
    // What still waits at the end had neither impression nor ending, so it is listed with
    // `endings` at 0.
    for (auto& waiting : pending) record.unshown.push_back(waiting);
    return record;
}

int AdsRecord::Count(const std::string& format) const {
    int count = 0;
    for (const auto& ad : fullScreen) count += ad.format == format;
    return count;
}

std::vector<std::string> AdsRecord::PacingViolations(double gapSeconds, double slack) const {
    std::vector<std::string> broken;
    const FullScreenAd* lastGated = nullptr;
    for (std::size_t i = 0; i < fullScreen.size(); ++i) {
        const FullScreenAd& ad = fullScreen[i];
        if (i > 0) {
            const FullScreenAd& before = fullScreen[i - 1];
            // An ad that never closed counts as still on screen. Closing at the very moment the
            // next one is shown is allowed, and `slack` plays no part here.
            if (!before.closed || *before.closed > ad.shown) {
                broken.push_back(Describe(ad) + " came while " + Describe(before) +
                                 " was still on screen");
            }
        }
        // A rewarded ad is neither held to the gap nor starts a new one: the next gated ad is
        // still measured from the last gated one.
        if (ad.format == "rewarded") continue;
        // With a gap of 30, a slack of 0.2 and a close at 100, an ad at 129.9 passes (130.1 is not
        // below 130) and one at 129.7 is reported.
        if (lastGated && lastGated->closed && ad.shown + slack < *lastGated->closed + gapSeconds) {
            std::ostringstream text;
            text << Describe(ad) << " came " << ad.shown - *lastGated->closed << " s after "
                 << Describe(*lastGated) << " closed, within the gap of " << gapSeconds << " s";
            broken.push_back(text.str());
        }
        lastGated = &ad;
    }
    return broken;
}

std::vector<AdsRecord::BannerOverlap> AdsRecord::BannerOverlaps(double slack,
                                                                bool countBannersAlreadyUp) const {
    // Stands for an end the record doesn't have, so that std::min picks the other end if that one
    // is known.
    constexpr double kStillUp = std::numeric_limits<double>::infinity();
    std::vector<BannerOverlap> overlaps;
    for (const BannerSpan& banner : banners) {
        for (const FullScreenAd& ad : fullScreen) {
            // A banner that appeared up to `slack` before the ad still counts as coming up over
            // it.
            if (!countBannersAlreadyUp && banner.from + slack < ad.shown) continue;
            const double from = std::max(banner.from, ad.shown);
            const double until =
                std::min(banner.to.value_or(kStillUp), ad.closed.value_or(kStillUp));
            // Also drops pairs that never met, for which the difference is negative.
            if (until - from <= slack) continue;
            // Cuts an infinite end down to the record's last moment, but never below `from`. The
            // pointers lead into this record's own vectors, so the overlaps must not outlive it or
            // a change to them.
            overlaps.push_back({&banner, &ad, from, std::min(until, std::max(from, lastMoment))});
        }
    }
    return overlaps;
}

std::vector<std::string> AdsRecord::BannersOverFullScreen(double slack) const {
    std::vector<std::string> broken;
    for (const BannerOverlap& overlap : BannerOverlaps(slack, true)) {
        std::ostringstream text;
        text << overlap.banner->format << " " << overlap.banner->ad << " visible from "
             << overlap.from << " s over " << Describe(*overlap.ad);
        broken.push_back(text.str());
    }
    return broken;
}

std::string AdsRecord::Describe(const FullScreenAd& ad) {
    std::ostringstream text;
    text << ad.format << " " << ad.ad << " at " << ad.shown << " s";
    return text.str();
}

}  // namespace simulate
