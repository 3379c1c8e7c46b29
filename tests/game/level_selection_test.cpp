// The level screen through its buttons, on the scene the game builds from assets/levels.json:
// the open range at start, choosing a level, locked buttons; the level table.

#include "game/level_selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "content/assets.h"
#include "game/saved_progress.h"
#include "support/game_run.h"

namespace {

using namespace game::progress;

// The level screen opened in a run of its own, with the backend up, so the screen's events reach
// it.
class LevelScreen {
  public:
    // The saved values go into the store before the scene opens, so the screen finds them when it
    // starts. An absent value leaves CompletedLevel unwritten, which is a different start from a
    // stored 0, and a balance of 0 likewise writes no TotalScore.
    explicit LevelScreen(std::optional<int> completed, int balance = 0) {
        run.BackendReady();
        if (completed) run.store().SetInt(kCompletedLevel, *completed);
        if (balance) run.store().SetInt(kTotalScore, balance);
        run.Open("LevelSelection");
        screen =
            run.runtime().FindObjectOfType<game::LevelSelection>()->ref<game::LevelSelection>();
    }

    // How a driver finds level i: the buttons bound to "LevelSelect" under the panel, in
    // hierarchy order.
    std::vector<engine::Button*> Buttons() const {
        // Hidden objects are searched too, so a level's place in the list does not shift when
        // something under the panel is hidden. Tests use this index as the level number.
        std::vector<engine::Button*> levels;
        for (auto* button : screen->LevelSelectionPanel->GetComponentsInChildren<engine::Button>(
                 engine::Inactive::Include)) {
            if (button->operation == "LevelSelect") levels.push_back(button);
        }
        return levels;
    }
    // Reads the lock child's own active flag, so the answer stays the same once the panel above it
    // is hidden. The index i has to be within Levels, while the child lookup goes through at().
    bool Locked(int i) const {
        const auto& children = screen->Levels[static_cast<std::size_t>(i)]->children();
        return children.at(game::LevelSelection::kLockChild)->activeSelf();
    }
    // The events the screen's own analytics manager delivered to the backend.
    std::vector<std::string> Events() {
        // Each name gets the prefix "name ", so expected strings have to carry it as well: "name
        // Level 01 Select" stands for an event called "Level 01 Select".
        std::vector<std::string> events;
        for (const auto& name : testing_support::EventNames(run.backend())) {
            events.push_back("name " + name);
        }
        return events;
    }

    // Declared before the screen reference because members are destroyed in reverse order: the
    // reference goes first, then the runtime that owns the object it points to.
    testing_support::GameRun run;
    engine::Ref<game::LevelSelection> screen;
};

TEST(LevelSelection, StartOpensLevelsUpToTheCompletedOneAndNoFurther) {
    struct Case {
        std::optional<int> completed;
        int balance;
        int lastOpen;  // -1: none; a large value: every level
    };
    constexpr int kAll = 1000;
    // An absent key opens level 0 alone, while a stored -1 opens nothing at all. With 3 stored,
    // levels 0 to 3 are enabled and level 4 is the first with a lock; 9 and anything above it open
    // the whole list.
    for (const Case c : {Case{std::nullopt, 0, 0}, Case{3, 1250, 3}, Case{9, 40, kAll},
                         Case{10, 0, kAll}, Case{99, 0, kAll}, Case{-1, 0, -1}}) {
        // The absent key is printed as -99, so a failure there can't be mistaken for the row that
        // stores -1.
        SCOPED_TRACE(testing::Message() << "CompletedLevel " << c.completed.value_or(-99));
        LevelScreen level(c.completed, c.balance);
        const auto buttons = level.Buttons();
        // Both checks are fatal because the loop below uses one index for both lists; with unequal
        // sizes it could read past the end of the shorter one.
        ASSERT_EQ(buttons.size(), level.screen->Levels.size());
        ASSERT_GE(buttons.size(), 10u);
        for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
            SCOPED_TRACE(testing::Message() << "level " << i);
            const auto& object = level.screen->Levels[static_cast<std::size_t>(i)];
            EXPECT_EQ(&buttons[static_cast<std::size_t>(i)]->object(), object.Get())
                << "the driver's order is the level order";
            const bool open = i <= c.lastOpen;
            EXPECT_EQ(buttons[static_cast<std::size_t>(i)]->enabled(), open);
            EXPECT_EQ(level.Locked(i), !open);
            EXPECT_TRUE(object->activeSelf()) << "locked levels are shown, only not pressable";
        }
        EXPECT_EQ(level.screen->TotalScore->text(), std::to_string(c.balance));
        EXPECT_TRUE(level.Events().empty());
    }
}

TEST(LevelSelection, ALevelButtonStoresItsLevelShowsTheLoadingPanelAndReports) {
    struct Case {
        int completed, level;
        const char* event;
    };
    // The number in the event is the zero-based level index followed by a 1, not a padded level
    // number: index 0 gives 01, index 2 gives 21 and index 9 gives 91.
    for (const Case c : {Case{0, 0, "name Level 01 Select"}, Case{3, 2, "name Level 21 Select"},
                         Case{9, 9, "name Level 91 Select"}}) {
        SCOPED_TRACE(c.event);
        LevelScreen level(c.completed);
        // Clicks the button object itself, since all level buttons share one operation name and a
        // press by name could not pick out this level.
        ASSERT_TRUE(level.Buttons()[static_cast<std::size_t>(c.level)]->Click());
        EXPECT_EQ(level.run.store().GetInt(kSelectedLevel), c.level);
        EXPECT_FALSE(level.screen->LevelSelectionPanel->activeSelf());
        EXPECT_TRUE(level.screen->LoadingPanel->activeSelf());
        EXPECT_EQ(level.Events(), std::vector<std::string>{c.event});
    }
}

TEST(LevelSelection, LockedLevelsCantBePressedAndPressingByNameTakesTheHighestOpen) {
    LevelScreen level(3);
    EXPECT_FALSE(level.Buttons()[4]->Click());
    // HasKey tells a key that was never written from a stored 0, which would be a valid choice of
    // level 0.
    EXPECT_FALSE(level.run.store().HasKey(kSelectedLevel));
    EXPECT_TRUE(level.screen->LevelSelectionPanel->activeSelf());
    EXPECT_TRUE(level.Events().empty());

    ASSERT_TRUE(level.run.Press("LevelSelect"));
    EXPECT_EQ(level.run.store().GetInt(kSelectedLevel), 3);
}

TEST(LevelTable, LevelsGrowHarderAndPayMoreAndTheButtonsShowTheirGoals) {
    const auto table = content::LoadLevelTable();
    ASSERT_GE(table.size(), 10u);
    // Starts at 1 because each level's reward is compared with the one before it; two equal
    // rewards in a row already fail.
    for (std::size_t i = 1; i < table.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "level " << i);
        EXPECT_GT(table[i].reward, table[i - 1].reward);
        EXPECT_GE(table[i].animals, 1);
        EXPECT_FALSE(table[i].species.empty());
    }
    // With 0 completed only level 0 is open, so the goal texts are checked on locked levels too.
    LevelScreen level(0);
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(level.screen->Levels[i]->FindChild("Goal")->GetComponent<engine::Text>()->text(),
                  table[i].instruction);
    }
}

}  // namespace
