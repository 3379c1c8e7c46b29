/*
 * Checks that the character chosen on one scene's screen decides which model the hunt scene shows,
 * although the screen is gone by then. The fixture registers a builder for each scene, and the
 * tests open them in the order a player would, or skip the first. The hunt's builder also hands
 * its model references to the fixture, which reads from them what is shown.
 */
#include "game/character_selection.h"

#include <gtest/gtest.h>

#include "support/game_run.h"

namespace {

// A character screen (optional) and the hunt's character models, in one scene each.
class CharacterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& registry = run.runtime().sceneRegistry();
        registry.Register("Characters", [](engine::Scene& scene) {
            // Index 1 is the second model, so a hunt that merely showed the first one would fail.
            scene.CreateObject("Screen").AddComponent<game::CharacterSelection>().Character = 1;
        });
        registry.Register("Hunt", [this](engine::Scene& scene) {
            auto& game = scene.CreateObject("Models").AddComponent<game::Charactergame>();
            for (const char* name : {"Ranger", "Trapper"}) {
                auto& model = scene.CreateObject(name);
                // Models start hidden, so one found active was switched on after being built.
                model.SetActive(false);
                game.Player.push_back(model.ref());
            }
            models = game.Player;
        });
    }
    // Valid only once "Hunt" has been opened, since its builder fills the list; before that the
    // index is out of range.
    bool Shown(int i) { return models[static_cast<std::size_t>(i)]->activeSelf(); }

    testing_support::GameRun run;
    std::vector<engine::Ref<engine::Object>> models;
};

TEST_F(CharacterTest, WithoutACharacterScreenNoModelIsShown) {
    run.Open("Hunt");
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(Shown(1));
}

TEST_F(CharacterTest, TheChoiceOfTheLastScreenSurvivesIntoTheHunt) {
    run.Open("Characters");
    ASSERT_TRUE(game::CharacterSelection::Selectcharacter());
    run.Open("Hunt");
    EXPECT_FALSE(game::CharacterSelection::Selectcharacter()) << "the screen itself is gone";
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(Shown(1));
}

TEST_F(CharacterTest, NextLoadsTheHuntAndAChoiceWithoutAModelIsReported) {
    run.Open("Characters");
    auto screen = game::CharacterSelection::Selectcharacter();
    // Only indices 0 and 1 have models, so the hunt must log an error for 5.
    screen->Character = 5;
    screen->next();
    run.RunUntilScene("GamePlay", 1);
    EXPECT_TRUE(run.IsActive("GamePlay"));
    run.Open("Hunt");
    EXPECT_EQ(run.log().Count(engine::LogLevel::Error, "No character model 5"), 1);
}

}  // namespace
