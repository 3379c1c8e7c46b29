/*
 * Goes once through a launch's full-screen ads in order, pairs each with the decision it came
 * from, and collects a GateBreak for every gate it came too early for. The cursor and the three
 * last-ad pointers carry the state from one ad to the next, so ads and decisions must both be in
 * time order. One ad can yield several breaks, and a break does not stop the pass. The breaks
 * point into the ads record, which must outlive them.
 */
#include "app/simulate/full_screen_gates.h"

#include <sstream>

#include "ads/full_screen_path.h"

namespace simulate {

namespace Path = Halvane::Ads::FullScreenPath;

namespace {

// The decision an ad came from: the last one made up to its impression, and none that an
// earlier ad already took.
struct DecisionCursor {
    const std::vector<Moment<std::string>>& decisions;
    double slack;
    std::size_t next = 0;
    // nullptr for an ad with no decision of its own.
    const Moment<std::string>* DecisionOf(const FullScreenAd& ad) {
        const Moment<std::string>* found = nullptr;
        // Decisions passed over on the way are used up too. With decisions at 10, 12 and 40 and no
        // slack, an ad shown at 13 takes the one at 12, and an ad at 30 gets nullptr rather than
        // the one at 10.
        while (next < decisions.size() && decisions[next].t <= ad.shown + slack) {
            found = &decisions[next++];
        }
        return found;
    }
};

std::string Text(const FullScreenAd& ad, const std::string& path, double after,
                 const FullScreenAd& before, const char* measure, const char* gateName,
                 double gate) {
    std::ostringstream text;
    text << AdsRecord::Describe(ad) << " (" << (path.empty() ? "undecided" : path) << ") came "
         << after << " s after " << AdsRecord::Describe(before) << " " << measure << ", within "
         << gateName << " of " << gate << " s";
    return text.str();
}

}  // namespace

std::vector<GateBreak> FullScreenGateBreaks(const AdsRecord& ads,
                                            const std::vector<Moment<std::string>>& decisions,
                                            const FullScreenGates& gates, double slack) {
    std::vector<GateBreak> breaks;
    DecisionCursor cursor{decisions, slack};
    const FullScreenAd* lastGated = nullptr;    // the last interstitial or app-open ad
    const FullScreenAd* lastAppOpen = nullptr;  // the last one the trigger asked for
    const Moment<std::string>* lastRewardAsked = nullptr;
    for (std::size_t i = 0; i < ads.fullScreen.size(); ++i) {
        const FullScreenAd& ad = ads.fullScreen[i];
        const Moment<std::string>* decision = cursor.DecisionOf(ad);
        const std::string path = decision ? decision->value : std::string{};
        if (i > 0) {
            const FullScreenAd& before = ads.fullScreen[i - 1];
            // An ad with no closing time counts as still on screen. No slack is given here, unlike
            // at the gates below.
            if (!before.closed || *before.closed > ad.shown) {
                breaks.push_back({&ad, path,
                                  AdsRecord::Describe(ad) + " came while " +
                                      AdsRecord::Describe(before) + " was still on screen"});
            }
        }
        if (ad.format == "rewarded") {
            // A missing decision gives an empty path, so a match also means that decision can be
            // dereferenced below. Leaving the loop early keeps rewarded ads out of lastGated, so
            // they do not restart the interstitial gap.
            if (path != Path::kRewarded) continue;
            // The gate opens strictly after the last ask plus RewardAdsTime.
            if (lastRewardAsked && decision->t + slack <= lastRewardAsked->t + gates.rewarded) {
                std::ostringstream text;
                text << AdsRecord::Describe(ad) << " was asked for "
                     << decision->t - lastRewardAsked->t
                     << " s after the rewarded ad before it, within the rewarded gate of "
                     << gates.rewarded << " s";
                breaks.push_back({&ad, path, text.str()});
            }
            // Moves on even after a break, so the next ask is measured from this one.
            lastRewardAsked = decision;
            continue;
        }
        const bool paced = path == Path::kInterstitial || path.empty();
        if (lastGated && lastGated->closed && (paced || path == Path::kExtra)) {
            // The controller's next allowed time, set again when the last one closed.
            const double nextAllowed = *lastGated->closed + gates.interstitial;
            // The third is taken of the clock time, not of the gap. With a close at 10 and a gap
            // of 60, the next allowed time is 70: a paced ad waits for 70, an extra one for about
            // 23.3. Once the close is later than half the gap, the extra gate lies before the
            // close and cannot be broken by a later ad.
            const double gate = paced ? nextAllowed : nextAllowed / 3;
            if (ad.shown + slack < gate) {
                breaks.push_back(
                    {&ad, path,
                     Text(ad, path, ad.shown - *lastGated->closed, *lastGated, "closed",
                          paced ? "the gap" : "its gate", gate - *lastGated->closed)});
            }
        }
        // This spacing runs from showing to showing, whereas the interstitial gap starts at the
        // close.
        if (path == Path::kAppOpen) {
            if (lastAppOpen && ad.shown + slack < lastAppOpen->shown + kAppOpenSpacing) {
                breaks.push_back({&ad, path,
                                  Text(ad, path, ad.shown - lastAppOpen->shown, *lastAppOpen,
                                       "was shown", "the trigger's spacing", kAppOpenSpacing)});
            }
            lastAppOpen = &ad;
        }
        // Reached by every ad that is not rewarded, whatever its path, so ads held to no gate
        // themselves still restart the gap for the next one.
        lastGated = &ad;
    }
    return breaks;
}

}  // namespace simulate
