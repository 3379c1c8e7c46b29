/*
 * Holds the records of one finished launch against a set of rules and lists the breaks found.
 * CheckLaunch looks at the exit code itself, then hands the same check and the same output list to
 * one function per rule. These add to the list and change nothing else, so no rule depends on
 * another having run. Where a rule needs the end of the launch it takes the run's end record;
 * without one, the rules that measure durations use the last moment of the ads record, and the
 * others give 0 as the time.
 */
#include "app/simulate/invariants.h"

#include <algorithm>
#include <sstream>

#include "app/simulate/full_screen_gates.h"

namespace simulate {

namespace {

std::string Seconds(double t) {
    std::ostringstream text;
    text.precision(6);
    text << t << " s";
    return text.str();
}

// Both gates go in together because FullScreenGateBreaks picks the one that applies from the
// decisions. Its result must carry an ad for every break, as the ad's time dates the violation.
void Gap(const LaunchCheck& c, std::vector<Violation>& out) {
    for (const GateBreak& broken : FullScreenGateBreaks(
             c.records.ads, c.records.decisions,
             {.interstitial = c.gapSeconds, .rewarded = c.rewardSeconds}, kFrameSlack)) {
        out.push_back({"gap", c.launch, broken.ad->shown, broken.what});
    }
}

void AdsFree(const LaunchCheck& c, std::vector<Violation>& out) {
    if (!c.plan.adsFree) return;
    for (const auto& ad : c.records.ads.fullScreen) {
        if (ad.format != "rewarded") {
            out.push_back({"ads-free", c.launch, ad.shown,
                           AdsRecord::Describe(ad) + " while the player is ads-free"});
        }
    }
    // No format is exempt here: a single banner span is already a break, whatever its length.
    for (const auto& span : c.records.ads.banners) {
        out.push_back({"ads-free", c.launch, span.from,
                       span.format + " " + std::to_string(span.ad) + " shown at " +
                           Seconds(span.from) + " while the player is ads-free"});
    }
}

void BannerOverFullScreen(const LaunchCheck& c, std::vector<Violation>& out) {
    // A banner already up may stay under the ad unless the remote values take banners down around
    // full-screen ads; none may come up over one.
    for (const auto& overlap : c.records.ads.BannerOverlaps(kFrameSlack, c.hideBanners)) {
        // Dated from the start of the overlap, not from when the banner or the ad came up.
        out.push_back({"banner", c.launch, overlap.from,
                       overlap.banner->format + " " + std::to_string(overlap.banner->ad) +
                           " on screen from " + Seconds(overlap.from) + " to " +
                           Seconds(overlap.until) + " over " + AdsRecord::Describe(*overlap.ad)});
    }
}

// One ending passes, two or more always fail, and none passes while the ad is within adPatience.
// With a patience of 300, an ad shown at 100 s that has not ended passes if the launch ends at 350
// s (250 s up) and fails if it ends at 450 s.
void Callbacks(const LaunchCheck& c, std::vector<Violation>& out) {
    const double end = c.records.end ? c.records.end->t : c.records.ads.lastMoment;
    const auto check = [&](const FullScreenAd& ad) {
        // An ad still up when the launch ended may end yet: only one left up far longer than
        // any player keeps it has missed its call.
        if (ad.endings == 1 || (ad.endings == 0 && end - ad.shown <= c.adPatience)) return;
        out.push_back(
            {"callback", c.launch, ad.shown,
             AdsRecord::Describe(ad) + " ended " + std::to_string(ad.endings) + " times"});
    };
    for (const auto& ad : c.records.ads.fullScreen) check(ad);
    for (const auto& ad : c.records.ads.unshown) check(ad);
}

// A key that was never saved counts as 0, so a first launch without preferences starts from zero,
// and a key that vanished looks like a drop to 0.
int Saved(const std::map<std::string, int>& numbers, const std::string& key) {
    const auto found = numbers.find(key);
    return found == numbers.end() ? 0 : found->second;
}

// The growth must match exactly: 10 before and 12 after with 3 interstitials recorded is a
// violation, and so is 14 after.
void TotalAdImp(const LaunchCheck& c, std::vector<Violation>& out) {
    const int counted = c.records.ads.Count("interstitial");
    const int before = Saved(c.records.before, "totalAdImp");
    const int after = Saved(c.records.after, "totalAdImp");
    if (after - before != counted) {
        out.push_back({"totalAdImp", c.launch, c.records.end ? c.records.end->t : 0,
                       "\"totalAdImp\" went from " + std::to_string(before) + " to " +
                           std::to_string(after) + " with " + std::to_string(counted) +
                           " interstitial impressions recorded"});
    }
}

void Progress(const LaunchCheck& c, std::vector<Violation>& out) {
    const double t = c.records.end ? c.records.end->t : 0;
    if (c.records.progressKeptAside) {
        out.push_back({"progress", c.launch, 0, "the saved progress was found damaged"});
    }
    for (const auto& [key, value] : c.records.before) {
        // Only these numbers may not fall; others may go down freely. The rfind at position 0 is a
        // prefix test, so it covers every key that starts with "UnlockGun", and a gun counts only
        // if it was at 1 before.
        const bool kept = key == "CompletedLevel" || key == "totalAdImp" ||
                          (key.rfind("UnlockGun", 0) == 0 && value == 1);
        if (kept && Saved(c.records.after, key) < value) {
            out.push_back({"progress", c.launch, t,
                           "\"" + key + "\" went back from " + std::to_string(value) + " to " +
                               std::to_string(Saved(c.records.after, key))});
        }
    }
}

void TimeScale(const LaunchCheck& c, std::vector<Violation>& out) {
    // Stretches of time scale 0, less the time under full-screen ads and away from the app.
    const auto& scales = c.records.timeScale;
    const double end = c.records.end ? c.records.end->t : c.records.ads.lastMoment;
    // Sums how much of [from, to] lies under full-screen ads and in stretches away. Each overlap
    // is the earlier end less the later start, and the max with 0 drops stretches that don't touch
    // the interval. An ad without a closing time counts as up until the end of the launch.
    const auto covered = [&](double from, double to) {
        double held = 0;
        for (const auto& ad : c.records.ads.fullScreen) {
            held += std::max(0.0, std::min(to, ad.closed.value_or(end)) - std::max(from, ad.shown));
        }
        const auto& away = c.records.away;
        // The entries are switches, not intervals: a true one starts a stretch that lasts to the
        // next entry, or to the end of the launch. They must therefore be in time order.
        for (std::size_t i = 0; i < away.size(); ++i) {
            if (!away[i].value) continue;
            const double back = i + 1 < away.size() ? away[i + 1].t : end;
            held += std::max(0.0, std::min(to, back) - std::max(from, away[i].t));
        }
        return held;
    };
    for (std::size_t i = 0; i < scales.size(); ++i) {
        if (scales[i].value != 0) continue;
        const double until = i + 1 < scales.size() ? scales[i + 1].t : end;
        // Frozen from 100 s to 200 s with an ad up from 110 s to 150 s leaves 60 s, which is just
        // allowed; unfrozen at 201 s instead, it leaves 61 s and is reported.
        const double frozen = until - scales[i].t - covered(scales[i].t, until);
        if (frozen > kLongestFreeze) {
            out.push_back({"timeScale", c.launch, scales[i].t,
                           "the game stood at time scale 0 for " + Seconds(frozen) +
                               " with no ad and no pause holding it"});
        }
    }
}

}  // namespace

// A bad exit code doesn't stop the other checks. The result is in the order of the rules below,
// not in order of time.
std::vector<Violation> CheckLaunch(const LaunchCheck& check) {
    std::vector<Violation> out;
    if (check.exitCode != 0) {
        out.push_back({"exit", check.launch, check.records.end ? check.records.end->t : 0,
                       "the launch ended with exit code " + std::to_string(check.exitCode)});
    }
    Gap(check, out);
    AdsFree(check, out);
    BannerOverFullScreen(check, out);
    Callbacks(check, out);
    TotalAdImp(check, out);
    Progress(check, out);
    TimeScale(check, out);
    return out;
}

}  // namespace simulate
