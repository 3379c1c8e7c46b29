// The gun screen's first-visit tutorial as a player meets it: pointing at the buy button (or at
// Next for a gun already owned), then at the exit, moved on by a tap, and not shown again on a
// later visit, also in a later process.
#include "game/gun_selection_tutorial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/scenes.h"
#include "engine/ui/focus.h"
#include "support/game_run.h"
#include "tutorial/tutorial_view.h"

namespace {

using Halvane::Tutorial::TutorialView;
using testing_support::GameRun;

// The pointer shown now, "" for none.
std::string Shown() {
    TutorialView* view = TutorialView::Instance();
    if (view == nullptr || view->current() == nullptr) return "";
    const auto* panel = view->current()->PointerPanel.Get();
    if (panel == nullptr || !panel->object().activeInHierarchy()) return "";
    return std::string(Halvane::Tutorial::NameOf(view->current()->PointerType));
}

// Whether the cut-out sits over the button bound to `operation`.
bool CutOutOver(GameRun& run, const std::string& operation) {
    TutorialView* view = TutorialView::Instance();
    const engine::Button* button = engine::FindButtonByOperation(run.runtime(), operation);
    if (view == nullptr || view->current() == nullptr || button == nullptr) return false;
    const engine::Rect hole =
        view->current()->PointerImage->object().GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Rect target =
        button->object().GetComponent<engine::RectTransform>()->ScreenRect();
    return std::abs(hole.center().x - target.center().x) < 1 &&
           std::abs(hole.center().y - target.center().y) < 1 &&
           std::abs(hole.size.x - target.size.x) < 1;
}

// Whether the overlay's skip button shows, and its other one (for a game's own tutorial) does
// not.
bool SkipShown() {
    TutorialView* view = TutorialView::Instance();
    if (view == nullptr) return false;
    EXPECT_FALSE(view->gameTutorialSkipButton->object().activeInHierarchy());
    return view->skipTutorialButton->object().activeInHierarchy();
}

TEST(GunSelectionTutorialTest, TheFirstVisitPointsAtBuyingThenAtTheExitAndLaterVisitsDoNot) {
    GameRun run;
    run.Open("GunSelection");
    run.Run(1);
    EXPECT_EQ(Shown(), "ShopBuy");
    EXPECT_TRUE(CutOutOver(run, "Next")) << "gun 0 is owned: Next stands where Buy would";
    EXPECT_EQ(TutorialView::Instance()->descriptionText->text(),
              "Guns you own are taken with Next");
    // The darkened screen holds the other buttons back; the pad's back moves the tutorial on.
    const engine::Button* way = engine::FindReachableButton(run.runtime(), content::IsWayBack);
    ASSERT_TRUE(way);
    EXPECT_EQ(way->operation, "CloseTutorial");
    EXPECT_TRUE(SkipShown()) << "offered while the tutorial runs";
    ASSERT_TRUE(run.Press("CloseTutorial"));
    run.Run(1);
    EXPECT_EQ(Shown(), "ShopExit");
    EXPECT_TRUE(CutOutOver(run, "Back"));
    ASSERT_TRUE(run.Press("CloseTutorial"));
    run.Run(1);
    EXPECT_EQ(Shown(), "");
    EXPECT_FALSE(SkipShown()) << "gone with the tutorial";
    EXPECT_EQ(run.store().GetInt(game::kGunTutorialShownKey), 1);

    run.Open("GunSelection");
    run.Run(1);
    EXPECT_EQ(Shown(), "");
    ASSERT_TRUE(run.runtime().Shutdown());
    run.Restart();
    run.Open("GunSelection");
    run.Run(1);
    EXPECT_EQ(Shown(), "") << "remembered by the next process";
}

// The skip button ends the tutorial at any step, whether a step's placement is still to come or
// has been made, and the bubble moves nothing on afterwards.
TEST(GunSelectionTutorialTest, SkipEndsTheTutorialAtEveryStep) {
    const struct {
        int advances;    // bubble taps before the skip
        double settled;  // seconds from the step's start to the skip
    } cases[] = {{0, 1}, {0, 0.2}, {1, 1}, {1, 0.2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.advances) + " taps, " + std::to_string(c.settled) + " s");
        GameRun run;
        run.Open("GunSelection");
        for (int i = 0; i < c.advances; ++i) {
            run.Run(1);
            ASSERT_TRUE(run.Press("CloseTutorial"));
        }
        // Less than the overlay's 0.6 s: its placement comes due after the skip.
        run.Run(c.settled);
        ASSERT_TRUE(SkipShown());
        ASSERT_TRUE(run.Press("SkipTutorial"));
        run.Run(1);
        EXPECT_EQ(Shown(), "");
        EXPECT_FALSE(SkipShown());
        TutorialView* view = TutorialView::Instance();
        EXPECT_FALSE(view->rippleTf->object().activeSelf());
        EXPECT_FALSE(view->descriptionPanel->object().activeSelf());
        EXPECT_EQ(run.store().GetInt(game::kGunTutorialShownKey), 1);
        EXPECT_FALSE(run.Press("CloseTutorial")) << "the bubble is gone with the tutorial";
    }
}

}  // namespace
