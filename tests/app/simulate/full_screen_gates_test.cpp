// Each full-screen ad held to the gate of the way it came, on records built by hand: a gap of
// 45 s, a rewarded gate of 2 s, the ads with the decisions the run's record names before them.

#include "app/simulate/full_screen_gates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace simulate {
namespace {

// One ad of a case, in seconds of the run. The cases list ads in the order shown, which also puts
// the decisions made from them in order of time.
struct Shown {
    std::string format;
    double shown = 0;
    double closed = 0;
    std::string path;  // the decision 0.1 s before it, or none when empty
};

struct Case {
    const char* name;
    std::vector<Shown> ads;
    std::vector<int> broken;  // which ads break a gate, by index
};

TEST(FullScreenGates, EachAdIsHeldToTheGateOfItsWay) {
    // Counted from the close, the paced pair leaves 26 s (14 to 40) and breaks the 45 s gap, while
    // 14 to 60 leaves 46 s and passes. For an extra ad the next allowed time counts: after a close
    // at 204 it is 249, a third is 83, and 210 is past it; after a close at 6 it is 51, a third is
    // 17, and 15 is too early. For rewarded ads 11 to 11.5 is under the 2 s gate, and 11 to 13
    // just meets it.
    const std::vector<Case> cases = {
        {"a paced interstitial within the gap",
         {{"interstitial", 10, 14, "interstitial"}, {"interstitial", 40, 44, "interstitial"}},
         {1}},
        {"a paced interstitial after the gap",
         {{"interstitial", 10, 14, "interstitial"}, {"interstitial", 60, 64, "interstitial"}},
         {}},
        {"an undecided interstitial is held to the gap",
         {{"interstitial", 10, 14, ""}, {"interstitial", 40, 44, ""}},
         {1}},
        {"an extra interstitial late in the run, past a third of the next allowed time",
         {{"interstitial", 200, 204, "interstitial"}, {"interstitial", 210, 214, "extra"}},
         {}},
        {"an extra interstitial early in the run, before a third of it",
         {{"interstitial", 2, 6, "interstitial"}, {"interstitial", 15, 19, "extra"}},
         {1}},
        {"an app-open ad right after an interstitial",
         {{"interstitial", 100, 104, "interstitial"}, {"appOpen", 110, 115, "appOpen"}},
         {}},
        {"two app-open ads closer than the trigger's spacing",
         {{"appOpen", 100, 105, "appOpen"}, {"appOpen", 120, 125, "appOpen"}},
         {1}},
        {"an app-open ad the network put up, then one asked for",
         {{"appOpen", 3, 6, "appOpenUnasked"}, {"appOpen", 20, 25, "appOpen"}},
         {}},
        {"an interstitial asked for without the gate",
         {{"interstitial", 10, 14, "interstitial"},
          {"interstitial", 20, 24, "interstitialUngated"}},
         {}},
        {"a rewarded ad neither gated nor gating",
         {{"interstitial", 10, 14, "interstitial"},
          {"rewarded", 15, 30, "rewarded"},
          {"interstitial", 60, 64, "interstitial"}},
         {}},
        {"a paced interstitial gated by the app-open ad before it",
         {{"appOpen", 10, 14, "appOpen"}, {"interstitial", 30, 34, "interstitial"}},
         {1}},
        {"two rewarded ads asked for within the rewarded gate",
         {{"rewarded", 10, 11, "rewarded"}, {"rewarded", 11.5, 13, "rewarded"}},
         {1}},
        {"two rewarded ads asked for past the rewarded gate",
         {{"rewarded", 10, 11, "rewarded"}, {"rewarded", 13, 14, "rewarded"}},
         {}},
        {"two ads on screen at once",
         {{"rewarded", 10, 30, "rewarded"}, {"interstitial", 20, 24, "interstitial"}},
         {1}},
    };
    for (const Case& c : cases) {
        AdsRecord ads;
        std::vector<Moment<std::string>> decisions;
        for (const Shown& s : c.ads) {
            // The ads are put into the record directly, without the parser, so a failure here is
            // about the gates alone. Fields not named keep their defaults.
            ads.fullScreen.push_back({.format = s.format, .shown = s.shown, .closed = s.closed});
            // An empty path leaves the ad with no decision before it, which is how the undecided
            // case is made.
            if (!s.path.empty()) decisions.push_back({s.shown - 0.1, s.path});
        }
        std::vector<int> broken;
        // {45, 2} are the gap and the rewarded gate, in seconds.
        for (const GateBreak& b : FullScreenGateBreaks(ads, decisions, {45, 2}, 0.2)) {
            // A break points at its ad inside `ads.fullScreen`, so subtracting the start of the
            // vector gives the index. The vector must not grow or go away while the breaks are in
            // use, or the pointers would dangle.
            broken.push_back(static_cast<int>(b.ad - ads.fullScreen.data()));
        }
        // Compared whole: an ad told twice, or breaks in another order, would fail as well.
        EXPECT_EQ(broken, c.broken) << c.name;
    }
}

}  // namespace
}  // namespace simulate
