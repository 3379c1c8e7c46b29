// A level's generated decoration in the hunt: read from its table, set on the ground, generated
// when the level is made, and shown by distance by the level's appearance manager.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/level_decoration.h"
#include "game/game_manage.h"
#include "game/saved_progress.h"
#include "support/edited_assets.h"
#include "support/game_run.h"
#include "world/level_objects_handler.h"
#include "world/obj_appearance_manager.h"
#include "world/run_time_gen_obj.h"

namespace {

using Halvane::Quality::ObjAppearanceManager;
using Halvane::Quality::RunTimeGenObj;

// The level's generated objects, on and off.
std::vector<RunTimeGenObj*> Generated(testing_support::GameRun& run) {
    const auto* holder = run.runtime().FindObjectOfType<Halvane::Quality::LevelObjectsHandler>();
    return holder
               ? holder->object().GetComponentsInChildren<RunTimeGenObj>(engine::Inactive::Include)
               : std::vector<RunTimeGenObj*>{};
}

TEST(LevelObjects, EachLevelGeneratesItsTableAndTheLargestStandsInAForest) {
    for (std::size_t level : {std::size_t{0}, std::size_t{9}}) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        const auto table = content::LoadLevelDecoration(level);
        testing_support::GameRun run;
        run.store().SetInt(game::progress::kSelectedLevel, static_cast<int>(level));
        run.Open("GamePlay");
        const auto generated = Generated(run);
        EXPECT_EQ(generated.size(), table->objects.size());
        auto* manager = run.runtime().FindObjectOfType<ObjAppearanceManager>();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->list.size(), table->objects.size());
        EXPECT_EQ(manager->distanceFromPlayer, table->distance);
        // The hunt opens with the manager's first round done, from where the player stood as
        // the scene woke (the middle of the world); the player's start is at most 11 m from it.
        for (const RunTimeGenObj* marker : generated) {
            const float distance = engine::Distance(marker->currentPosition, {});
            if (distance < manager->distanceFromPlayer - 11) {
                EXPECT_TRUE(marker->isVisible) << marker->object().name() << " at " << distance;
            } else if (distance > manager->distanceFromPlayer + 11) {
                EXPECT_FALSE(marker->isVisible) << marker->object().name() << " at " << distance;
            }
        }
        if (level == 9) {
            EXPECT_GE(table->objects.size(), 5000u);
        }
    }
}

TEST(LevelObjects, ADeviceShortOfMemoryHuntsTheLargestLevelWithoutThem) {
    testing_support::GameRun run;
    desktop_android::DeviceProfile shortOfMemory;
    shortOfMemory.figures.maxMemory = 256 << 20;
    shortOfMemory.figures.totalMemory = 64 << 20;
    shortOfMemory.figures.freeMemory = 32 << 20;
    shortOfMemory.figures.availMem = 300 << 20;  // OK for the advisor, short of the 500 MB asked
    shortOfMemory.figures.totalMem = std::int64_t{4} << 30;
    android::Install(desktop_android::MakeDesktopBridge(
        std::make_shared<const desktop_android::Device>(std::move(shortOfMemory), &run.clock())));
    run.store().SetInt(game::progress::kSelectedLevel, 9);
    run.Open("GamePlay");
    EXPECT_TRUE(Generated(run).empty());
    EXPECT_EQ(run.runtime().FindObjectOfType<ObjAppearanceManager>(), nullptr);
    ASSERT_NE(game::GameManage::GamePlay.Get(), nullptr) << "the hunt goes on";
    EXPECT_TRUE(run.Press("LevelStart"));
}

}  // namespace
