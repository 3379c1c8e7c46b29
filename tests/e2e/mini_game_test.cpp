// The mini-game that the controller may open instead of an extra interstitial: the LuckyWheel
// freezes the game, pays its prize and hands back; a mini-game this build lacks is logged and
// the game goes on unfrozen.

#include <gtest/gtest.h>

#include <string>

#include "ads/ads_controller.h"
#include "content/scene_builders.h"
#include "game/lucky_wheel.h"
#include "game/saved_progress.h"
#include "remote/remote_config_test_loader.h"
#include "support/engine_fixture.h"

namespace {

using Halvane::Ads::AdsController;

// Drives the controller's choice of a mini-game on a small engine with an empty menu scene and the
// real wheel scene. The fixture switches ShowMiniGame on through a remote config loader that the
// test controls; the test then reseeds the random generator and asks for a mini-game until it has
// met both the wheel and one that is missing. Each round must leave the time scale at 1 again,
// because the next starts from the same running game.
class MiniGame : public testing_support::EngineTest {
  protected:
    MiniGame() {
        runtime().sceneRegistry().Register("Menu", [](engine::Scene&) {});
        runtime().sceneRegistry().Register("LuckyWheel", content::BuildLuckyWheel);
        runtime().LoadScene("Menu");
        Step(2);
        controller = AdsController::Instance();
        selection.loader().values["ShowMiniGame"] = true;
        selection.loader().Report(true, 1);
    }
    // Looks through all the loaded scenes, so the wheel is found whether or not it is the active
    // one.
    bool WheelLoaded() {
        for (const engine::Scene* scene : runtime().loadedScenes()) {
            if (scene->name() == "LuckyWheel") return true;
        }
        return false;
    }

    // As a member it is in place before the constructor's body asks for the controller.
    testing_support::HandLoaderSelection selection;
    AdsController* controller = nullptr;
};

TEST_F(MiniGame, TheWheelFreezesTheGamePaysItsPrizeAndHandsBackAMissingOneIsSkipped) {
    bool sawWheel = false, sawMissing = false;
    // The seed steers which mini-game comes up, so at most 39 seeds are tried, and the loop stops
    // once both outcomes have been seen.
    for (std::uint32_t seed = 1; seed < 40 && !(sawWheel && sawMissing); ++seed) {
        runtime().random().Seed(seed);
        // The log and the saved score carry over from round to round, so both are compared with
        // their value before the call.
        const int errorsBefore = log().Count(engine::LogLevel::Error, "is not in this build");
        controller->ShowInterstitialWithMiniGame();
        Step(2);
        if (!WheelLoaded()) {
            EXPECT_EQ(log().Count(engine::LogLevel::Error, "is not in this build"),
                      errorsBefore + 1);
            EXPECT_EQ(runtime().time().timeScale(), 1.0) << "a missing mini-game freezes nothing";
            sawMissing = true;
            continue;
        }
        sawWheel = true;
        EXPECT_EQ(runtime().time().timeScale(), 0.0);
        auto* wheel = runtime().FindObjectOfType<game::LuckyWheel>();
        ASSERT_NE(wheel, nullptr);
        const int before = runtime().preferences().GetInt(game::progress::kTotalScore);
        wheel->Collect();
        EXPECT_TRUE(WheelLoaded()) << "nothing to collect before the spin";
        wheel->Spin();
        Run(game::LuckyWheel::kSpinSeconds + 0.5);  // on the unscaled clock, the game frozen
        ASSERT_GT(wheel->prize(), 0);
        // Copied before Collect, as the wheel's scene is gone two steps later.
        const int prize = wheel->prize();
        wheel->Collect();
        Step(2);
        EXPECT_FALSE(WheelLoaded());
        EXPECT_EQ(runtime().time().timeScale(), 1.0);
        EXPECT_EQ(runtime().preferences().GetInt(game::progress::kTotalScore), before + prize);
    }
    // Without these two checks the loop could run out of seeds with one branch never tried.
    EXPECT_TRUE(sawWheel);
    EXPECT_TRUE(sawMissing);
}

}  // namespace
