#pragma once
// The rules every simulated launch is held to, checked on its records (launch_records.h):
//
//   - "gap":       no two full-screen ads on screen at once, and none sooner than the gate of
//                  the way it came (full_screen_gates.h);
//   - "ads-free":  no ad but a rewarded one in a launch that started with "RemoveAds" bought;
//   - "banner":    no banner or rectangle shown while a full-screen ad is on screen, and none
//                  left up under one when the remote values take banners down around
//                  full-screen ads (HideBannersOnFullScreenAd -1);
//   - "callback":  each full-screen ad shown ends exactly once (closed or failed to present),
//                  unless the launch ended first;
//   - "totalAdImp": the saved impression count grows by the interstitial impressions recorded;
//   - "progress":  no completed level, owned gun or counted impression lost from one launch to
//                  the next, and no saved progress found damaged;
//   - "timeScale": the game is never left frozen (time scale 0) with nothing on screen that
//                  holds it: not longer than kLongestFreeze outside full-screen ads and pauses,
//                  up to the end of the launch (a quit from a frozen panel is the player's);
//   - "exit":      the launch ended with exit code 0.

#include <string>
#include <vector>

#include "app/simulate/launch_records.h"
#include "app/simulate/session_plan.h"

namespace simulate {

// A frozen game with no ad and no pause: longer than this is a game left at time scale 0.
inline constexpr double kLongestFreeze = 60.0;
// Frame steps between a change and its record.
inline constexpr double kFrameSlack = 0.2;

struct Violation {
    std::string rule;  // the rule's name above
    int launch = 0;    // from 1
    double t = 0;      // seconds on the launch's clock
    std::string what;
};

struct LaunchCheck {
    const LaunchPlan& plan;
    const LaunchRecords& records;
    double gapSeconds = 0;     // the interstitial gap in force
    double rewardSeconds = 0;  // the rewarded gate in force
    bool hideBanners = false;  // banners are taken down around full-screen ads
    // How long a full-screen ad may stay up without ending: beyond the player's own habits.
    double adPatience = 300;
    int exitCode = 0;
    int launch = 1;
};

std::vector<Violation> CheckLaunch(const LaunchCheck& check);

}  // namespace simulate
