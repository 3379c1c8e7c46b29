// What the simulator makes of a session besides its figures: the timeline of its launches one
// after the other, the sandbox file with the player's habits, and the run record a headless run
// leaves for it.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/simulate/child_process.h"
#include "app/simulate/launch_records.h"
#include "app/simulate/sandbox_file.h"
#include "app/simulate/timeline_build.h"
#include "support/temp_folder.h"

namespace simulate {
namespace {

// A launch made by hand, with no child process. Its times are seconds from the launch's own start,
// and the scenes and level events are the same in each, so any difference on the timeline comes
// from the launch's offset.
LaunchResult Launch(double end, const std::string& ads) {
    LaunchResult launch;
    launch.records.ads = AdsRecord::Parse(ads);
    launch.records.end = RunEnd{end, 1, 0, 0};
    launch.records.scenes = {{0, "Boot"}, {5, "MainMenu"}};
    launch.records.levelEvents = {{10, "Level 01 Select"}, {30, "Level 01 Completed"}};
    return launch;
}

TEST(SimulateTimeline, LaunchesFollowEachOtherOnTheSessionsClock) {
    SessionResult session;
    session.plan.index = 7;
    session.launches.push_back(Launch(100, ""));
    // The ad records are one JSON object per line. The three lines share the ad number 3, which
    // makes them one interstitial shown at 20 and closed at 25.
    session.launches.push_back(Launch(50, R"({"t":20,"call":"Show","format":"interstitial","ad":3}
{"t":20,"event":"impression","format":"interstitial","ad":3}
{"t":25,"event":"closed","format":"interstitial","ad":3}
)"));
    session.launches[1].records.memory = {{40, "ApproachingLimit"}};
    session.launches[1].plan.adsFree = true;
    // The violation names launch 2, counted from 1, and second 20 of that launch. On the session's
    // clock this is 100 + 20 = 120, where the mark is looked for below.
    session.violations.push_back({"gap", 2, 20, "too soon"});
    const Timeline timeline = SessionTimeline(session);
    EXPECT_DOUBLE_EQ(timeline.seconds, 150);
    // Gives one lane's spans in the order the timeline holds them, so the comparisons below check
    // the order too.
    const auto spans = [&](const std::string& lane) {
        std::vector<std::tuple<std::string, double, double>> found;
        for (const auto& s : timeline.spans) {
            if (s.lane == lane) found.emplace_back(s.label, s.start, s.end);
        }
        return found;
    };
    using Spans = std::vector<std::tuple<std::string, double, double>>;
    // The second launch starts where the first ended, at 100, and this offset is added to all its
    // times.
    EXPECT_EQ(spans("launch"), (Spans{{"launch 1", 0, 100}, {"launch 2 (ads-free)", 100, 150}}));
    // A level's span goes from its Select to the event that ends it and takes the label of the
    // latter: 10 to 30, then 110 to 130.
    EXPECT_EQ(spans("level"),
              (Spans{{"Level 01 Completed", 10, 30}, {"Level 01 Completed", 110, 130}}));
    EXPECT_EQ(spans("interstitial"), (Spans{{"interstitial 3", 120, 125}}));
    // A launch counts as OK until its first memory record. The two OK spans that meet at 100 stay
    // apart, since each launch has its own.
    EXPECT_EQ(spans("memory"),
              (Spans{{"OK", 0, 100}, {"OK", 100, 140}, {"ApproachingLimit", 140, 150}}));
    bool marked = false;
    for (const auto& mark : timeline.marks) {
        marked = marked || (mark.lane == "violation" && mark.at == 120);
    }
    EXPECT_TRUE(marked);
}

TEST(SimulateSandbox, ThePlayersHabitsGoOnTheListedUnitsAndTheGamesOwn) {
    // The unit "mine" is listed without a user, so the player's habit has a place to go, while its
    // fill must stay as written.
    auto sandbox = json::Parse(R"({"startupSeconds": 1,
        "units": {"mine": {"format": "rewarded", "fill": false}}})");
    ASSERT_TRUE(sandbox);
    SessionPlan plan;
    plan.interstitial = {"leave", 6};
    plan.rewarded = {"watch", 0};
    // The last argument gives the game's interstitial unit another id, one the sandbox does not
    // list, so the text must add that unit itself. The result is parsed so that the checks do not
    // hang on the order of members.
    const auto file = nlohmann::json::parse(
        SessionSandboxText(*sandbox, plan, {{"AdmobInterstitialId", "remote-unit"}}));
    EXPECT_EQ(file["startupSeconds"], 1);
    EXPECT_EQ(file["units"]["mine"]["fill"], false);
    // The whole object is compared: a habit of 0 seconds must leave no afterSeconds member behind.
    EXPECT_EQ(file["units"]["mine"]["user"], (nlohmann::json{{"action", "watch"}}));
    EXPECT_EQ(file["units"]["remote-unit"]["format"], "interstitial");
    EXPECT_EQ(file["units"]["remote-unit"]["user"],
              (nlohmann::json{{"action", "leave"}, {"afterSeconds", 6}}));
    // The banner habit left to the sandbox: no user set.
    EXPECT_FALSE(file["units"]["ca-app-pub-7306144025638122/4183650015"].contains("user"));
}

TEST(SimulateRunRecord, AHeadlessRunRecordsItsScenesAndHowItEnded) {
    testing_support::TempFolder folder;
    const auto data = folder.path() / "data";
    const auto ran =
        RunChild(HUNT_BINARY, {"--headless", "--seconds", "8", "--data-dir", data.string()},
                 folder.path() / "out", folder.path() / "err");
    ASSERT_TRUE(ran && *ran == 0);
    const auto records = LaunchRecords::Read(data, data);
    // An assertion, since front and back of an empty list are undefined.
    ASSERT_FALSE(records.scenes.empty());
    EXPECT_EQ(records.scenes.front().value, "Boot");
    EXPECT_EQ(records.scenes.back().value, "MainMenu");
    ASSERT_TRUE(records.end);
    // The tolerance of 0.05 s leaves room for one frame, which at 240 frames in 8 s lasts about
    // 0.033 s.
    EXPECT_NEAR(records.end->t, 8, 0.05);
    EXPECT_EQ(records.end->exit, 0);
    EXPECT_EQ(records.end->timeScale, 1);
    EXPECT_EQ(records.end->frames, 240);
}

// Every full-screen ad of a real run with ads is named by the controller's decision before it:
// the level panels' interstitials by the paced way.
TEST(SimulateRunRecord, AHeadlessRunNamesTheWayOfEachFullScreenAd) {
    testing_support::TempFolder folder;
    const auto data = folder.path() / "data";
    const auto remote = folder.path() / "remote.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the child process reads it.
    std::ofstream(remote) << R"({"IntAdTimes": "20,20", "DecInterstImpAfter": 3})";
    const auto sandbox = folder.path() / "sandbox.json";
    std::ofstream(sandbox) << R"({"otherUnits": {"user": {"action": "close", "afterSeconds": 4}}})";
    const auto ran = RunChild(
        HUNT_BINARY,
        {"--headless", "--autoplay", "--levels", "3", "--seconds", "600", "--ads-sandbox",
         sandbox.string(), "--remote-config", remote.string(), "--data-dir", data.string()},
        folder.path() / "out", folder.path() / "err");
    ASSERT_TRUE(ran && *ran == 0);
    const auto records = LaunchRecords::Read(data, data);
    // With no ad recorded the loop below would check nothing.
    ASSERT_GE(records.ads.Count("interstitial"), 1);
    ASSERT_GE(records.decisions.size(), records.ads.fullScreen.size());
    int paced = 0;
    for (const auto& ad : records.ads.fullScreen) {
        // Searching from the back finds the latest decision made up to the ad's showing, which
        // needs the decisions in order of time. The 0.2 s allow for a decision recorded just after
        // its ad: for an ad at 100 one at 100.2 still counts, one at 100.3 does not.
        const auto before = std::find_if(records.decisions.rbegin(), records.decisions.rend(),
                                         [&](const auto& d) { return d.t <= ad.shown + 0.2; });
        // An assertion, because the iterator is dereferenced next.
        ASSERT_NE(before, records.decisions.rend()) << AdsRecord::Describe(ad);
        // A decision a second old or more belongs to something else, and the ad would then have
        // none of its own.
        EXPECT_LT(ad.shown - before->t, 1) << AdsRecord::Describe(ad);
        // The format alone is not enough, as an interstitial may also be shown by a decision of
        // another name. Only those decided as "interstitial" count as paced.
        paced += ad.format == "interstitial" && before->value == "interstitial";
    }
    EXPECT_GE(paced, 1);
}

}  // namespace
}  // namespace simulate
