// Every transition between the four screens, end to end through their buttons. The hunt's own ways
// out sit on its panels and are driven through them in gameplay_scene_test.cpp.

#include "game/scene_flow.h"

#include <gtest/gtest.h>

#include "game/saved_progress.h"
#include "platform/engine.h"
#include "support/game_run.h"

namespace {

struct Transition {
    const char* from;
    const char* operation;
    const char* to;
    bool throughLoadingPanel;
};

// GoogleTest finds this by its name and argument type, so it has to stay in the namespace of
// Transition. Without it a failing row would be printed as raw bytes.
void PrintTo(const Transition& t, std::ostream* out) {
    *out << t.from << " " << t.operation << " -> " << t.to;
}

class SceneFlowTest : public ::testing::TestWithParam<Transition> {};

TEST_P(SceneFlowTest, TheButtonLeadsToItsScene) {
    const Transition t = GetParam();
    testing_support::GameRun run;
    run.Open(t.from);
    // A row whose operation has no characters skips the press, so its scene has to move on by
    // itself.
    if (*t.operation) {
        ASSERT_TRUE(run.Press(t.operation));
    }
    const double took = run.RunUntilScene(t.to);
    ASSERT_TRUE(run.IsActive(t.to)) << "still in " << run.runtime().activeScene()->name();
    if (t.throughLoadingPanel) {
        // The scene changes once the bar reaches 0.99, and 0.99 of 5 s is 4.95 s.
        EXPECT_NEAR(took, 4.95, 0.1) << "the loading bar takes five seconds";
    } else {
        // The small addition absorbs rounding in the summed frame times; a second frame would
        // still fail.
        EXPECT_LE(took, testing_support::GameRun::kFrame + 1e-9)
            << "an immediate load takes effect in the next frame";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SceneFlowTest,
    ::testing::Values(Transition{"MainMenu", "Play", "GunSelection", false},
                      Transition{"GunSelection", "Next", "LevelSelection", false},
                      Transition{"GunSelection", "Back", "MainMenu", false},
                      Transition{"LevelSelection", "LevelSelect", "GamePlay", true},
                      Transition{"LevelSelection", "Back", "GunSelection", false},
                      Transition{"Boot", "", "MainMenu", true}),
    [](const ::testing::TestParamInfo<Transition>& test) {
        // GoogleTest needs unique names made of letters, digits and underscores. The starting
        // scene keeps the two "Back" rows apart, as in GunSelection_Back and LevelSelection_Back.
        return std::string(test.param.from) + "_" +
               (*test.param.operation ? test.param.operation : "start");
    });

TEST(SceneFlow, ALevelButtonStoresItsLevelBeforeTheHuntLoads) {
    testing_support::GameRun run;
    // Opens levels 0 to 2, so the third button below is the highest one that can be clicked.
    run.store().SetInt(game::progress::kCompletedLevel, 2);
    run.Open("LevelSelection");
    auto buttons = run.runtime().FindObjectsOfType<engine::Button>();
    std::vector<engine::Button*> levels;
    for (auto* button : buttons) {
        if (button->operation == "LevelSelect") levels.push_back(button);
    }
    ASSERT_GE(levels.size(), 3u);
    levels[2]->Click();
    // Read before another frame runs, which shows that the click itself stores the level and the
    // hunt will find it on loading.
    EXPECT_EQ(run.store().GetInt(game::progress::kSelectedLevel), 2);
    run.RunUntilScene("GamePlay");
    EXPECT_TRUE(run.IsActive("GamePlay"));
}

TEST(SceneFlow, TheImmediateResetFromThePausePanelLoadsARunningHunt) {
    testing_support::GameRun run;
    run.Open("GamePlay");
    // Pausing freezes the world; the pause panel offers the reset.
    ASSERT_TRUE(run.Press("Pause"));
    // The operation name is matched as spelled here, so it has to agree with the button in the
    // scene.
    ASSERT_TRUE(run.Press("Resst"));
    const double took = run.RunUntilScene("GamePlay");
    EXPECT_LT(took, 0.1) << "at once, not through the loading panel";
    run.Frame();
    // The time scale belongs to the runtime and not to the scene, so a hunt loaded from the pause
    // panel would stay frozen unless it were set back to 1.
    EXPECT_DOUBLE_EQ(run.runtime().time().timeScale(), 1.0);
}

}  // namespace
