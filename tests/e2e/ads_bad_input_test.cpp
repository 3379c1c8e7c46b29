// The ads controller of the program's own session when an interstitial goes wrong on its way: a
// user who never closes it, a scene change while it covers the screen, and the player made
// ads-free while it is asked for. Whatever happens, the caller hears once, no second full-screen
// ad covers the first, and the game keeps stepping with its world's clock as the game left it.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ads/ads_controller.h"
#include "app/simulate/ads_record.h"
#include "game/scene_flow.h"
#include "sdk/ads/ads_sandbox.h"
#include "support/session_run.h"
#include "support/temp_folder.h"

namespace {

using Halvane::Ads::AdsController;

enum class Disturbance { None, SceneChange, AdsRemoved };

struct Case {
    const char* name;
    const char* user;  // the sandbox's simulated user for every unit
    Disturbance disturbance;
    double frozenScale;  // the time scale the game is at when it asks (0: a level's panel)
    bool closedByItself;
};

class AdsBadInput : public testing::TestWithParam<Case> {
  protected:
    void StartSession(const Case& c) {
        const auto remote = files.path() / "remote.json";
        // Banners step aside around every full-screen ad; an interstitial may show at once.
        std::ofstream(remote) << R"({"HideBannersOnFullScreenAd": -1, "IntAdTimes": "0,0"})";
        const auto sandbox = files.path() / "sandbox.json";
        std::ofstream(sandbox) << R"({"otherUnits": {"closableAfterSeconds": 2, "user": )" << c.user
                               << "}}";
        app::Options options;
        options.remoteConfig = remote;
        options.adsSandbox = sandbox;
        run.Start(options);
        run.Run(15);  // remote values in, the network started, an interstitial loaded
    }

    testing_support::TempFolder files;
    testing_support::SessionRun run;
};

TEST_P(AdsBadInput, TheCallerHearsOnceNoSecondAdOverlapsAndTheGameKeepsStepping) {
    const Case& c = GetParam();
    StartSession(c);
    auto* controller = AdsController::Existing();
    ASSERT_NE(controller, nullptr);
    run.runtime().time().SetTimeScale(c.frozenScale);

    std::vector<AdsResult> heard;
    controller->ShowInterstitial([&heard](AdsResult result) { heard.push_back(result); }, false);
    if (c.disturbance == Disturbance::AdsRemoved) {
        controller->MakeAdsFree();  // before the network was handed the show
        run.Run(1);
    } else {
        run.Run(1);
        // Up: this interstitial, or the start-up app-open ad nobody closes, under which it was
        // refused at once.
        ASSERT_TRUE(controller->IsFullScreenAdUp());
        ASSERT_EQ(heard.empty(), c.closedByItself);
        if (c.disturbance == Disturbance::SceneChange) {
            run.runtime().LoadScene(game::kLevelSelectionScene);
        }
    }

    // A second request while the screen is covered is refused, and shows nothing.
    std::vector<AdsResult> second;
    controller->ShowInterstitial([&second](AdsResult result) { second.push_back(result); }, false);

    const long long framesBefore = run.runtime().time().frameCount();
    const double unscaledBefore = run.runtime().time().unscaledTime();
    run.Run(60);
    EXPECT_GT(run.runtime().time().frameCount(), framesBefore + 100) << "frames keep coming";
    EXPECT_GE(run.runtime().time().unscaledTime(), unscaledBefore + 59);
    EXPECT_EQ(second, std::vector<AdsResult>{AdsResult::Failed}) << "told once";

    ASSERT_EQ(heard.size(), 1u) << "the caller hears exactly once";
    EXPECT_EQ(run.runtime().time().timeScale(), c.frozenScale)
        << "the ad leaves the world's clock as the game set it";
    if (!c.closedByItself) {
        // The app-open ad at start is never closed: the controller knows it holds the screen,
        // and refuses the interstitial at once instead of sending it to fail under it.
        EXPECT_EQ(heard.front(), AdsResult::Failed);
        EXPECT_EQ(run.session().ads().Showing().back().format, ads_sandbox::Format::AppOpen);
        ASSERT_TRUE(run.session().ads().CloseByPerson());
        run.Run(10);
        // Once the screen is free the next interstitial shows: the refusal left the controller
        // free, and nobody closes this one either.
        EXPECT_FALSE(controller->IsFullScreenAdUp());
        std::vector<AdsResult> shown;
        controller->ShowInterstitial([&shown](AdsResult result) { shown.push_back(result); },
                                     false);
        run.Run(5);
        EXPECT_TRUE(shown.empty());
        EXPECT_TRUE(controller->IsFullScreenAdUp());
        ASSERT_FALSE(run.session().ads().Showing().empty());
        EXPECT_EQ(run.session().ads().Showing().back().format, ads_sandbox::Format::Interstitial);
        std::vector<AdsResult> next;
        controller->ShowInterstitial([&next](AdsResult result) { next.push_back(result); }, false);
        run.Run(5);
        EXPECT_EQ(next, std::vector<AdsResult>{AdsResult::Failed}) << "no second over it";
    } else {
        EXPECT_FALSE(controller->IsFullScreenAdUp());
        run.Run(20);
        EXPECT_EQ(heard.size(), 1u);
    }

    if (c.disturbance == Disturbance::AdsRemoved) {
        std::vector<AdsResult> after;
        controller->ShowInterstitial([&after](AdsResult result) { after.push_back(result); },
                                     false);
        EXPECT_EQ(after, std::vector<AdsResult>{AdsResult::Failed}) << "ads-free asks for none";
    }

    run.End();
    const auto record = simulate::AdsRecord::Read(run.dataFolder() / "ads.jsonl");
    EXPECT_EQ(record.PacingViolations(0), std::vector<std::string>{});
    EXPECT_EQ(record.BannersOverFullScreen(), std::vector<std::string>{});
}

const Case kCases[] = {
    {"UserNeverCloses", R"({"action": "wait"})", Disturbance::None, 1, false},
    {"UserNeverClosesOverAFrozenPanel", R"({"action": "wait"})", Disturbance::None, 0, false},
    {"SceneChangesUnderTheAd", R"({"action": "close", "afterSeconds": 4})",
     Disturbance::SceneChange, 1, true},
    {"SceneChangesUnderAnAdNobodyCloses", R"({"action": "wait"})", Disturbance::SceneChange, 1,
     false},
    {"AdsRemovedDuringTheRequest", R"({"action": "close", "afterSeconds": 4})",
     Disturbance::AdsRemoved, 1, true},
};

INSTANTIATE_TEST_SUITE_P(Interstitial, AdsBadInput, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& test) {
                             return std::string(test.param.name);
                         });

}  // namespace
