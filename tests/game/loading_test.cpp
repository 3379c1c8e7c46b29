/*
 * Shows a loading panel in an otherwise bare scene and steps frames by hand to check how the bar,
 * its label and the change of scene are timed. The fixture registers that scene as "Panel" and
 * keeps a reference to its Loading component, through which the tests read the label, the fill and
 * the pending load. Show only starts the panel; frames have to run before the bar moves. Percent
 * formatting is tested apart from the panel and changes a global pattern, which it puts back.
 */
#include "game/loading.h"

#include <gtest/gtest.h>

#include "content/loading_panel.h"
#include "content/ui_kit.h"
#include "game/scene_flow.h"
#include "support/game_run.h"

namespace {

// A bare scene with a canvas and a hidden loading panel towards the gun screen.
class LoadingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The builder runs only when Open asks for the scene, so the reference is empty until then
        // and registration has to come first.
        run.runtime().sceneRegistry().Register("Panel", [this](engine::Scene& scene) {
            auto& canvas = content::AddCanvas(scene, "Canvas");
            loading = content::AddLoadingPanel(canvas, "", content::PanelShown::Hidden)
                          .template ref<game::Loading>();
        });
        run.Open("Panel");
    }
    void Show(const std::string& next) { game::LoadThroughPanel(&loading->object(), next); }
    std::string Label() { return loading->loadingpercent->text(); }
    float Fill() { return loading->FillImage->fillAmount(); }

    testing_support::GameRun run;
    engine::Ref<game::Loading> loading;
};

TEST_F(LoadingTest, TheBarIsAFiveSecondTimerThatThenHandsOverToTheNextScene) {
    Show("GunSelection");
    // The first frame already adds that frame's time: a frame of 1/32 s is 0.63 %.
    run.Frame();
    EXPECT_EQ(Label(), "1%");
    ASSERT_TRUE(loading->async);
    EXPECT_FALSE(loading->async->allowActivation()) << "activation waits for the bar";

    // With the first frame this makes about 2.53 s of 5, a fill near 0.506. The tolerance of 0.02
    // is 0.1 s, about three frames, and the label may round to either neighbour.
    run.Run(2.5);
    EXPECT_NEAR(Fill(), 0.5, 0.02);
    EXPECT_TRUE(Label() == "50%" || Label() == "51%" || Label() == "49%") << Label();
    EXPECT_TRUE(run.IsActive("Panel"));

    // 0.99 is reached after 4.95 s; the scene takes over in that same frame's end.
    run.Run(2.4);
    EXPECT_TRUE(run.IsActive("Panel"));
    EXPECT_LT(Fill(), 0.99f);
    EXPECT_LT(run.RunUntilScene("GunSelection", 1), 0.2);
    EXPECT_TRUE(run.IsActive("GunSelection"));
}

TEST_F(LoadingTest, ReleasesTheLoadOnlyOnceAndNeverOverfills) {
    // A load held by an earlier one can't finish, so the panel stays up past its five seconds.
    auto blocker = run.runtime().LoadSceneAsync("GunSelection");
    blocker->SetAllowActivation(false);
    Show("LevelSelection");
    while (loading->oneCall && run.clock().Now() < 10) run.Frame();
    // The loop also ends after 10 s, so a bar that never finishes fails here instead of hanging
    // the run.
    EXPECT_EQ(Label(), "Done!");
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_TRUE(loading->async->allowActivation());
    // Activation is switched off by hand to make a second release visible: a panel that released
    // the load in every full frame would have turned it on again within these 3 s.
    loading->async->SetAllowActivation(false);
    run.Run(3);
    EXPECT_FALSE(loading->async->allowActivation()) << "released a second time";
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_TRUE(run.IsActive("Panel"));
}

TEST_F(LoadingTest, LeavingAFrozenScreenRunsAtNormalSpeed) {
    run.runtime().time().SetTimeScale(0);
    run.Run(1);
    Show("MainMenu");
    // Showing the panel leaves the time scale alone; its first frame sets it back to 1. That
    // frame's own time was still scaled by 0, hence the label of 0% below.
    EXPECT_DOUBLE_EQ(run.runtime().time().timeScale(), 0.0);
    run.Frame();
    EXPECT_DOUBLE_EQ(run.runtime().time().timeScale(), 1.0);
    EXPECT_EQ(Label(), "0%") << "the frozen frame adds nothing";
    EXPECT_LT(run.RunUntilScene("MainMenu"), 5.2);
}

TEST_F(LoadingTest, AnUnknownNextSceneIsReportedAndTheBarStillFills) {
    Show("NoSuchScene");
    run.Run(6);
    // A count of one shows that the load is tried once and not again in each frame. With no load
    // to release, the label ends at 100% instead of "Done!".
    EXPECT_EQ(run.log().Count(engine::LogLevel::Error, "NoSuchScene"), 1);
    EXPECT_EQ(Label(), "100%");
    EXPECT_TRUE(run.IsActive("Panel"));
}

TEST(PercentFormat, RoundsHalvesAwayFromZeroWithTheCulturesPattern) {
    struct Case {
        double fraction;
        const char* text;
    };
    // The halves tell this rounding from rounding to even: 0.005 is 0.5 % and gives 1, and 0.505
    // is 50.5 % and gives 51, where rounding to even would give 0 and 50.
    for (const Case c : {Case{0, "0%"}, Case{0.004, "0%"}, Case{0.005, "1%"}, Case{0.5, "50%"},
                         Case{0.505, "51%"}, Case{0.994, "99%"}, Case{1, "100%"}}) {
        EXPECT_EQ(engine::FormatPercent(c.fraction), c.text) << c.fraction;
    }
    engine::SetPercentPattern(engine::PercentPattern::SpaceBeforeSign);
    EXPECT_EQ(engine::FormatPercent(0.5), "50 %");
    // The pattern outlives this test, so it is put back for later tests in the same process that
    // expect "50%" without a space.
    engine::SetPercentPattern(engine::PercentPattern::NoSpace);
}

}  // namespace
