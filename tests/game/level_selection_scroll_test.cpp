// The level screen's grid with more levels than its view shows: the level to play next is
// centred in the view (or the view stops at the grid's end), and the ten shipped levels need no
// scrolling at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/level_selection.h"
#include "game/saved_progress.h"
#include "support/edited_assets.h"
#include "support/game_run.h"

namespace {

using testing_support::EditedAssets;
using testing_support::GameRun;

// The grid's view, its screen rectangle, and the button of level `index`'s.
struct Grid {
    engine::Rect view;
    engine::Rect level;
    float position;
};

Grid Open(GameRun& run, int completed, int index) {
    run.store().SetInt(game::progress::kCompletedLevel, completed);
    run.Open("LevelSelection");
    auto* screen = run.runtime().FindObjectOfType<game::LevelSelection>();
    auto* scroll = screen->LevelScroll.Get();
    return {scroll->object().GetComponent<engine::RectTransform>()->ScreenRect(),
            screen->Levels[static_cast<std::size_t>(index)]
                ->GetComponent<engine::RectTransform>()
                ->ScreenRect(),
            scroll->verticalNormalizedPosition()};
}

TEST(LevelSelectionScroll, TheLevelToPlayNextIsCentredInALongGrid) {
    EditedAssets::Edits edits;
    const nlohmann::json level = {
        {"animals", 1}, {"reward", 100}, {"species", "boar"}, {"instruction", "Hunt 1 boar"}};
    for (int i = 10; i < 30; ++i) edits.push_back({"/levels/" + std::to_string(i), level});
    EditedAssets assets("levels.json", edits);
    struct Case {
        int completed;
        bool centred;    // else at an end of the grid
        float position;  // when at an end: 1 the top, 0 the bottom
    };
    const Case cases[] = {{0, false, 1}, {14, true, 0}, {29, false, 0}, {1000, false, 0}};
    for (const Case& c : cases) {
        GameRun run;
        run.runtime().application().SetScreenSize(1280, 720);
        const int index = std::min(c.completed, 29);
        const Grid grid = Open(run, c.completed, index);
        const std::string what = "completed " + std::to_string(c.completed);
        EXPECT_GE(grid.level.min.y, grid.view.min.y - 1) << what;
        EXPECT_LE(grid.level.max().y, grid.view.max().y + 1) << what;
        if (c.centred) {
            EXPECT_NEAR(grid.level.center().y, grid.view.center().y, 1) << what;
        } else {
            EXPECT_NEAR(grid.position, c.position, 1e-4) << what;
        }
    }
}

TEST(LevelSelectionScroll, TheShippedLevelsFitWithoutScrolling) {
    GameRun run;
    run.runtime().application().SetScreenSize(1280, 720);
    const Grid first = Open(run, 9, 0);
    // The first row at the view's top, as laid out.
    EXPECT_NEAR(first.level.max().y, first.view.max().y - 15, 1);
}

}  // namespace
