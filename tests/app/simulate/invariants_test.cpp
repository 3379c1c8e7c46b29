// The rules held to every simulated launch, on records written by hand: each catches the
// violation planted in its fixture and lets the clean record pass.

#include "app/simulate/invariants.h"

#include <gtest/gtest.h>

#include <fstream>

#include <functional>
#include <string>
#include <vector>

#include "app/simulate/child_process.h"
#include "content/assets.h"
#include "support/temp_folder.h"

namespace simulate {
namespace {

// One ads record line.
std::string Line(double t, const std::string& kind, const std::string& name,
                 const std::string& format, int ad) {
    // `kind` is the JSON key, "call" or "event", and `name` its value. The closing newline lets
    // lines be joined with + into a record.
    return "{\"t\":" + std::to_string(t) + ",\"" + kind + "\":\"" + name + "\",\"format\":\"" +
           format + "\",\"ad\":" + std::to_string(ad) + "}\n";
}

// A full-screen ad shown at `shown` and closed at `closed`.
std::string FullScreen(const std::string& format, int ad, double shown, double closed) {
    // The call, the opening and the impression share one moment; only the close comes later. A
    // rule that looks at the time of the ad can therefore use `shown` for all three.
    return Line(shown, "call", "Show", format, ad) + Line(shown, "event", "opened", format, ad) +
           Line(shown, "event", "impression", format, ad) +
           Line(closed, "event", "closed", format, ad);
}

std::string Banner(int ad, double shown, double hidden) {
    return Line(shown, "call", "Show", "banner", ad) +
           Line(shown, "event", "impression", "banner", ad) +
           Line(hidden, "call", "Hide", "banner", ad);
}

// A clean launch of 300 s: two interstitials 40 s apart, a banner before them and one between.
LaunchRecords Clean() {
    LaunchRecords r;
    // The banner is up from 2 to 9 and from 20 to 40, clear of the ads at 10 to 14 and 54 to 58.
    // The last Hide changes nothing on screen but carries the record on to 299, close to the end
    // of the launch.
    r.ads = AdsRecord::Parse(Banner(1, 2, 9) + FullScreen("interstitial", 2, 10, 14) +
                             Banner(1, 20, 40) + FullScreen("interstitial", 3, 54, 58) +
                             Line(299, "call", "Hide", "banner", 1));
    // Pairs of moment and time scale: the game is frozen from 100 to 110 with no ad up, and so
    // short a freeze must pass.
    r.timeScale = {{0, 1}, {100, 0}, {110, 1}};
    r.end = RunEnd{300, 1, 0, 9000};
    // totalAdImp rises by 2, for the two interstitials; the two banner impressions in the record
    // don't count towards it.
    r.before = {{"CompletedLevel", 2}, {"UnlockGun1", 1}, {"totalAdImp", 5}};
    r.after = {{"CompletedLevel", 3}, {"UnlockGun1", 1}, {"totalAdImp", 7}};
    return r;
}

struct Case {
    const char* name;
    // Edits the clean launch before it is checked. It gets the records, the plan and the check,
    // since a violation may lie in what happened, in what was planned or in the limits applied.
    std::function<void(LaunchRecords&, LaunchPlan&, LaunchCheck&)> plant;
    // In the order found and with repeats, so a rule broken twice is listed twice.
    std::vector<std::string> rules;  // what the check finds
};

TEST(SimulateRules, EachRuleCatchesItsPlantedViolationAndPassesACleanLaunch) {
    // The first planted case changes only the limit: the ads are 40 s apart, which passes a gap of
    // 10 and breaks one of 45. The ads-free case expects four findings, one for each of the two
    // interstitials and two banner showings of the clean record.
    const Case cases[] = {
        {"clean", [](auto&, auto&, auto&) {}, {}},
        {"interstitials closer than the gap",
         [](auto&, auto&, LaunchCheck& c) { c.gapSeconds = 45; },
         {"gap"}},
        {"two full-screen ads at once",
         [](LaunchRecords& r, auto&, auto&) {
             r.ads = AdsRecord::Parse(FullScreen("interstitial", 2, 10, 30) +
                                      FullScreen("rewarded", 3, 20, 25));
             // A case that replaces the ads must bring the count into line, or the totalAdImp rule
             // would report as well. Only the interstitial counts, not the rewarded ad: 5 + 1 = 6.
             r.after["totalAdImp"] = 6;
         },
         {"gap"}},
        {"an interstitial while ads-free",
         [](auto&, LaunchPlan& plan, auto&) { plan.adsFree = true; },
         {"ads-free", "ads-free", "ads-free", "ads-free"}},
        {"a rewarded ad while ads-free is allowed",
         [](LaunchRecords& r, LaunchPlan& plan, auto&) {
             plan.adsFree = true;
             r.ads = AdsRecord::Parse(FullScreen("rewarded", 2, 10, 30));
             // A rewarded impression adds nothing, so the total stays at the 5 from before the
             // launch.
             r.after["totalAdImp"] = 5;
         },
         {}},
        {"a banner shown over an interstitial",
         [](LaunchRecords& r, auto&, auto&) {
             // The banner's Show at 12 falls inside the ad's 10 to 20, which is a violation
             // without `hideBanners` being set.
             r.ads = AdsRecord::Parse(FullScreen("interstitial", 2, 10, 20) + Banner(1, 12, 40));
             r.after["totalAdImp"] = 6;
         },
         {"banner"}},
        {"a banner left up under one when banners are taken down",
         [](LaunchRecords& r, auto&, LaunchCheck& c) {
             // Here the banner was already up, from 2, when the ad came at 10. The flag makes
             // leaving it there a violation.
             c.hideBanners = true;
             r.ads = AdsRecord::Parse(Banner(1, 2, 40) + FullScreen("interstitial", 2, 10, 20));
             r.after["totalAdImp"] = 6;
         },
         {"banner"}},
        {"an ad closed twice",
         [](LaunchRecords& r, auto&, auto&) {
             // The ad ends at 14 and again at 15; an ad may end only once.
             r.ads = AdsRecord::Parse(FullScreen("interstitial", 2, 10, 14) +
                                      Line(15, "event", "closed", "interstitial", 2));
             r.after["totalAdImp"] = 6;
         },
         {"callback"}},
        {"an ad that never ends",
         [](LaunchRecords& r, auto&, LaunchCheck& c) {
             // The ad is shown at 10 and the launch runs to 300, so it has gone 290 s without an
             // ending, well past this patience.
             c.adPatience = 100;
             r.ads = AdsRecord::Parse(Line(10, "call", "Show", "interstitial", 2) +
                                      Line(10, "event", "impression", "interstitial", 2));
             r.after["totalAdImp"] = 6;
             r.timeScale = {{0, 1}};
         },
         {"callback"}},
        {"an ad that failed to present ends once",
         [](LaunchRecords& r, auto&, auto&) {
             // failedToPresent is an ending in itself, so no closed line is needed. There is no
             // impression either, which is why the total below stays at 5.
             r.ads = AdsRecord::Parse(Line(10, "call", "Show", "appOpen", 2) +
                                      Line(10, "event", "failedToPresent", "appOpen", 2));
             r.after["totalAdImp"] = 5;
         },
         {}},
        {"an impression not counted",
         [](LaunchRecords& r, auto&, auto&) { r.after["totalAdImp"] = 6; },
         {"totalAdImp"}},
        {"a completed level lost",
         [](LaunchRecords& r, auto&, auto&) { r.after["CompletedLevel"] = 1; },
         {"progress"}},
        {"an owned gun lost",
         [](LaunchRecords& r, auto&, auto&) { r.after.erase("UnlockGun1"); },
         {"progress"}},
        {"the saved progress found damaged",
         [](LaunchRecords& r, auto&, auto&) { r.progressKeptAside = true; },
         {"progress"}},
        {"the game left frozen with nothing holding it",
         [](LaunchRecords& r, auto&, auto&) {
             // Frozen for 100 s, from 100 to 200, with the last ad closed at 58 and the player
             // never away.
             r.timeScale = {{0, 1}, {100, 0}, {200, 1}};
         },
         {"timeScale"}},
        {"frozen under an ad and away is held",
         [](LaunchRecords& r, auto&, auto&) {
             // Frozen for 150 s, longer than in the case before, but the player is away from 120
             // to 220. That leaves 20 s and 30 s with nothing to hold the game, and neither is
             // told.
             r.timeScale = {{0, 1}, {100, 0}, {250, 1}};
             r.away = {{120, true}, {220, false}};
         },
         {}},
        {"frozen at the end, stuck",
         [](LaunchRecords& r, auto&, auto&) {
             // No later entry lifts the freeze, so it runs from 200 to the end of the launch at
             // 300. The end's own time scale is set to match.
             r.timeScale = {{0, 1}, {200, 0}};
             r.end->timeScale = 0;
         },
         {"timeScale"}},
        {"a launch that failed", [](auto&, auto&, LaunchCheck& c) { c.exitCode = 1; }, {"exit"}},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so that nothing planted carries over to the next.
        LaunchRecords records = Clean();
        LaunchPlan plan;
        plan.seconds = 300;
        // Made before plant() runs, so the check has to refer to `records` and `plan` rather than
        // copy them; otherwise the planted changes would not reach CheckLaunch.
        LaunchCheck check{.plan = plan, .records = records, .gapSeconds = 10};
        c.plant(records, plan, check);
        std::vector<std::string> found;
        for (const Violation& v : CheckLaunch(check)) found.push_back(v.rule);
        EXPECT_EQ(found, c.rules) << c.name;
    }
}

// A violation names its launch and its moment: the later ad's impression.
TEST(SimulateRules, AViolationCarriesItsLaunchAndMoment) {
    LaunchRecords records = Clean();
    LaunchPlan plan;
    const auto found =
        CheckLaunch({.plan = plan, .records = records, .gapSeconds = 45, .launch = 3});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].launch, 3);
    EXPECT_DOUBLE_EQ(found[0].t, 54);
    EXPECT_NE(found[0].what.find("within the gap of 45 s"), std::string::npos) << found[0].what;
}

// A real launch that keeps the rules passes them all: a player who bought "remove ads" plays two
// minutes of hunts on the simulator's sandbox, and the checks of his records find nothing.
TEST(SimulateRules, AnAdsFreeLaunchOfTheRealGamePassesEveryRule) {
    testing_support::TempFolder folder;
    // `start` keeps the state before the launch and `data` is the copy the game writes to. The
    // records are read from both, so that progress before and after can be compared.
    const auto start = folder.path() / "start";
    const auto data = folder.path() / "data";
    std::filesystem::create_directories(start);
    // The stream is closed at the end of this statement, so the file is complete when the folder
    // is copied.
    std::ofstream(start / "preferences.json") << R"({"RemoveAds": {"type": "int", "value": 1}})";
    std::filesystem::copy(start, data);
    const auto assets = content::AssetsFolder();
    const auto ran =
        RunChild(HUNT_BINARY,
                 {"--headless", "--data-dir", data.string(), "--seconds", "120", "--autoplay",
                  "--levels", "1000", "--ads-sandbox",
                  (assets / "ads-sandbox.simulate.json").string(), "--script", "wait 30; pause 20"},
                 data / kLaunchOut, data / kLaunchLog);
    // Stops if the child gave no exit code or one other than 0, since its records would then prove
    // nothing.
    ASSERT_TRUE(ran && *ran == 0);
    const LaunchRecords records = LaunchRecords::Read(start, data);
    ASSERT_TRUE(records.end);
    EXPECT_NEAR(records.end->t, 120, 0.1);
    // Guards against an empty success: a launch in which no level was played would break no rule
    // either.
    EXPECT_FALSE(records.levels.empty());
    // The script's single pause gives two entries, one for leaving and one for coming back.
    EXPECT_EQ(records.away.size(), 2u);
    LaunchPlan plan;
    plan.seconds = 120;
    // Must agree with the RemoveAds preference written above; it is what makes the check apply the
    // ads-free rule.
    plan.adsFree = true;
    std::vector<std::string> found;
    for (const Violation& v : CheckLaunch({.plan = plan, .records = records, .gapSeconds = 10})) {
        // Keeps the violation's text next to its rule, so that a failure shows what happened and
        // not just which rule broke.
        found.push_back(v.rule + ": " + v.what);
    }
    EXPECT_EQ(found, std::vector<std::string>{});
}

}  // namespace
}  // namespace simulate
