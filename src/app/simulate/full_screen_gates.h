#pragma once
// The pacing of a launch's full-screen ads, each held to the gate of the way it came
// (ads/full_screen_path.h), as the run's record names the controller's decisions:
//
//   - a paced interstitial: no sooner than the interstitial gap after the last interstitial or
//     app-open ad closed;
//   - an extra interstitial (the BONUS screen, or the return to the app with no app-open ad):
//     no sooner than a third of that next allowed time, on the clock from the app's start;
//   - an app-open ad asked for on the return: no sooner than the trigger's 32 s after the last;
//   - a rewarded ad: asked for no sooner than the rewarded gate after the last one was asked for;
//   - an interstitial asked for without the gate, a rewarded ad, an app-open ad the network put
//     up by itself: no interstitial gate.
//
// And, whatever the way, never two full-screen ads on screen at once. An ad with no decision
// before it (a record from before decisions were written) is held to the interstitial gap.

#include <string>
#include <vector>

#include "app/simulate/ads_record.h"
#include "app/simulate/launch_records.h"

namespace simulate {

// The spacing of the app-open trigger's attempts.
inline constexpr double kAppOpenSpacing = 32.0;

struct GateBreak {
    const FullScreenAd* ad = nullptr;
    std::string path;  // the way it came, or "" when no decision names it
    std::string what;
};

// The gates in force, in seconds: the interstitial gap and the rewarded gate (RewardAdsTime).
struct FullScreenGates {
    double interstitial = 0;
    double rewarded = 0;
};

// `slack` allows for frame steps.
std::vector<GateBreak> FullScreenGateBreaks(const AdsRecord& ads,
                                            const std::vector<Moment<std::string>>& decisions,
                                            const FullScreenGates& gates, double slack);

}  // namespace simulate
