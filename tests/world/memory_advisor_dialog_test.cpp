// The low-memory dialog: its panel shows when memory turns critical, found by the dialog's own
// measurements also while the game is frozen, and its button quits through the app's quit.
#include "world/memory_advisor_dialog.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "world/advised_run.h"

namespace {

using Halvane::Quality::MemoryAdvisor;
using Halvane::Quality::MemoryAdvisorDialog;
using testing_support::AdvisedRun;
using testing_support::ProfileOf;

// Memory that drops below the critical 100 MB at 60 s.
const std::string kDropAtSixty =
    ProfileOf({100, 60, 10, 3072}, R"(, "changes": [{"at": 60, "availMem": 52428800}])");

struct Screen {
    explicit Screen(AdvisedRun& run) {
        // Put together inactive, as a scene is built, and opened whole.
        engine::Object& canvas = run.runtime().CreateObject("LowMemoryCanvas");
        canvas.SetActive(false);
        dialog = &canvas.AddComponent<MemoryAdvisorDialog>();
        engine::Object& shown = canvas.scene().CreateObject("LowMemoryPanel", &canvas);
        shown.SetActive(false);
        dialog->panel = shown.ref();
        panel = &shown;
        canvas.SetActive(true);
    }
    MemoryAdvisorDialog* dialog;
    engine::Object* panel;
};

TEST(MemoryAdvisorDialogTest, ThePanelShowsWhenMemoryTurnsCriticalAlsoInAFrozenGame) {
    AdvisedRun run(kDropAtSixty);
    Screen screen(run);
    run.runtime().time().SetTimeScale(0);
    run.Run(59.5);
    EXPECT_FALSE(screen.panel->activeSelf());
    EXPECT_EQ(MemoryAdvisor::Instance()->memoryState, MemoryAdvisor::MemoryState::OK);
    // Within the dialog's measuring period of the drop.
    run.Run(1.5);
    EXPECT_TRUE(screen.panel->activeSelf());
    EXPECT_EQ(run.log().Count(engine::LogLevel::Error, "aaa memState=OK"), 1);
    EXPECT_TRUE(run.log().Contains("MemoryAdvisorDialog: memory is critical (50 MB available)"));

    EXPECT_FALSE(run.runtime().application().quitRequested());
    screen.dialog->OnOkBtnClicked();
    EXPECT_TRUE(run.runtime().application().quitRequested());
}

TEST(MemoryAdvisorDialogTest, ADisabledDialogNeitherMeasuresNorShows) {
    AdvisedRun run(kDropAtSixty);
    Screen screen(run);
    run.Frame();
    screen.dialog->SetEnabled(false);
    run.Run(70);
    EXPECT_FALSE(screen.panel->activeSelf());
    EXPECT_EQ(MemoryAdvisor::Instance()->memoryState, MemoryAdvisor::MemoryState::OK);

    // Enabled again on memory that is critical by now: the next measurement shows it.
    screen.dialog->SetEnabled(true);
    run.Run(1.5);
    EXPECT_TRUE(screen.panel->activeSelf());
}

// A screen opened while memory is critical already (it turned so between two screens, with no
// dialog listening) shows the panel at once.
TEST(MemoryAdvisorDialogTest, AScreenOpenedOnCriticalMemoryShowsThePanelAtOnce) {
    AdvisedRun run(ProfileOf({100, 60, 10, 50}));
    ASSERT_EQ(run.Advisor().memoryState, MemoryAdvisor::MemoryState::Critical);
    Screen screen(run);
    EXPECT_TRUE(screen.panel->activeSelf());
}

}  // namespace
