/*
 * Checks the rules for the balance, gun ownership, level progress and volumes, first by calling
 * the functions on a preference store and then by playing real screens and reading the disk. Table
 * rows within a test share one store, so each row has to set the keys it depends on. The disk test
 * takes a new run per row, performs one action, steps one frame and reads through OnDisk, which
 * shows what was written and not merely what is held in memory.
 */
#include "game/saved_progress.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "game/game_manage.h"
#include "game/mainmenu.h"
#include "platform/engine.h"
#include "support/engine_fixture.h"
#include "support/game_run.h"

namespace {

using namespace game::progress;

class SavedProgressTest : public testing_support::EngineTest {
  protected:
    // Can be initialised here because the base class, which provides the runtime, is constructed
    // before this member.
    engine::PreferenceStore& store = runtime().preferences();
};

TEST_F(SavedProgressTest, PurchaseNeedsTheBalanceAndNeverGoesBelowZero) {
    struct Case {
        int balance, price;
        bool bought;
        int balanceAfter;
    };
    // A balance equal to the price is enough and leaves 0, and a price of 0 can be paid from an
    // empty balance. A refused purchase leaves the balance as it was.
    for (const Case c : {Case{100, 500, false, 100}, Case{500, 500, true, 0},
                         Case{800, 500, true, 300}, Case{0, 0, true, 0}}) {
        SCOPED_TRACE(testing::Message() << c.balance << " for " << c.price);
        // Without this a gun bought in an earlier row would still be owned in the next.
        store.DeleteAll();
        store.SetInt(kTotalScore, c.balance);
        EXPECT_EQ(BuyGun(store, 3, c.price), c.bought);
        EXPECT_EQ(store.GetInt(kTotalScore), c.balanceAfter);
        EXPECT_EQ(IsGunOwned(store, 3), c.bought);
        // A refused purchase writes no key at all, not even a 0.
        EXPECT_EQ(store.HasKey("UnlockGun3"), c.bought);
    }
}

TEST_F(SavedProgressTest, EveryCompletionPaysButOnlyTheFirstOfTheHighestOpensMore) {
    struct Case {
        int selected, completed, completedAfter;
    };
    // Level 0 first time opens 1; its replay leaves 1; the last of ten levels opens "one past".
    for (const Case c :
         {Case{0, 0, 1}, Case{0, 1, 1}, Case{3, 3, 4}, Case{2, 5, 5}, Case{9, 9, 10}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.selected << " with " << c.completed);
        // Progress moves only when the selected level equals the completed count: 3 with 3 gives
        // 4, while 2 with 5 stays at 5.
        store.SetInt(kSelectedLevel, c.selected);
        store.SetInt(kCompletedLevel, c.completed);
        OpenNextLevel(store);
        EXPECT_EQ(store.GetInt(kCompletedLevel), c.completedAfter);
    }
    // No row above touches the balance, so two payments of 150 from nothing give exactly 300.
    PayLevelReward(store, 150);
    PayLevelReward(store, 150);
    EXPECT_EQ(store.GetInt(kTotalScore), 300);
}

TEST_F(SavedProgressTest, ARewardSaturatesAtTheTopAndNeverLeavesADebt) {
    constexpr int kTop = std::numeric_limits<int>::max();
    struct Case {
        int balance, reward, balanceAfter;
    };
    // A plain sum would overflow in the first two rows. The next two stay in range and must be
    // exact: 100 on top of kTop - 101 gives kTop - 1, not the cap. In the last row 20 - 50 would
    // be -30 and is stored as 0.
    for (const Case c :
         {Case{kTop - 50, 100, kTop}, Case{kTop, 1, kTop}, Case{kTop - 100, 100, kTop},
          Case{kTop - 101, 100, kTop - 1}, Case{20, -50, 0}}) {
        SCOPED_TRACE(testing::Message() << c.balance << " + " << c.reward);
        store.SetInt(kTotalScore, c.balance);
        PayLevelReward(store, c.reward);
        EXPECT_EQ(store.GetInt(kTotalScore), c.balanceAfter);
    }
}

TEST_F(SavedProgressTest, AFreshInstallOwnsGunZeroOnlyOnceTheGunScreenOpened) {
    EXPECT_FALSE(IsGunOwned(store, 0));
    OwnFirstGun(store);
    EXPECT_TRUE(IsGunOwned(store, 0));
    EXPECT_EQ(UnlockGunKey(12), "UnlockGun12");
}

TEST_F(SavedProgressTest, StoredVolumesApplyOnlyOnceTheSettingsWereOpened) {
    auto& object = runtime().CreateObject("audio");
    auto& music = object.AddComponent<engine::AudioSource>();
    auto& sound = object.AddComponent<engine::AudioSource>();
    music.SetVolume(0.6f);
    sound.SetVolume(0.8f);
    // Zeros are stored while the settings flag is still missing, so a function that ignored the
    // flag would silence both sources instead of leaving 0.6 and 0.8.
    store.SetFloat(kMusicValue, 0.0f);
    store.SetFloat(kSoundValue, 0.0f);

    ApplyAudioSettings(store, &music, &sound, kMenuMusicFactor);
    EXPECT_FLOAT_EQ(music.volume(), 0.6f) << "a new player hears the scene's own volumes";
    EXPECT_FLOAT_EQ(sound.volume(), 0.8f);

    store.SetInt(kSettingOn, 1);
    store.SetFloat(kMusicValue, 1.0f);
    store.SetFloat(kSoundValue, 0.25f);
    // The factor scales the music alone: a stored 1.0 plays at 0.5, while the sound keeps its
    // stored 0.25.
    ApplyAudioSettings(store, &music, &sound, kGameplayMusicFactor);
    EXPECT_FLOAT_EQ(music.volume(), 0.5f) << "the hunt plays music at half strength";
    EXPECT_FLOAT_EQ(sound.volume(), 0.25f);
}

// Progress made for good reaches the disk at the end of the frame that made it, before any pause
// or quit, so that a crash from then on keeps it; a screen merely opened writes nothing.
TEST(SavedProgressOnDisk, ARewardAPurchaseAndClosedSettingsOutliveACrashAtOnce) {
    using testing_support::GameRun;
    struct Case {
        const char* what;
        const char* scene;
        std::function<void(GameRun&)> act;
        std::function<void(const engine::PreferenceStore&)> expectOnDisk;
    };
    const Case cases[] = {
        {"a level's reward", "GamePlay",
         [](GameRun& run) {
             game::GameManage::GamePlay->LevelComplete();
             // The complete panel does not have to appear at once, so frames run until it does,
             // for 10 s at most.
             run.RunUntil([] { return game::GameManage::GamePlay->CompletePanel->activeSelf(); },
                          10);
         },
         [](const engine::PreferenceStore& disk) {
             EXPECT_GT(disk.GetInt(kTotalScore), 1000);
             EXPECT_EQ(disk.GetInt(kCompletedLevel), 1);
         }},
        {"a gun bought", "GunSelection",
         [](GameRun& run) {
             // Moves on from gun 0 to gun 1, whose key is checked on disk; the starting balance of
             // 1000 covers its price.
             run.Press("arrownext");
             ASSERT_TRUE(run.Press("Buy"));
         },
         [](const engine::PreferenceStore& disk) {
             EXPECT_EQ(disk.GetInt(UnlockGunKey(1)), 1);
             EXPECT_LT(disk.GetInt(kTotalScore), 1000);
         }},
        {"the settings closed", "MainMenu",
         [](GameRun& run) {
             ASSERT_TRUE(run.Press("Setting"));
             run.runtime().FindObjectOfType<game::Mainmenu>()->MusicSlider->SetValue(0.25f);
             // Gives the menu a frame to copy the slider into the store before closing the
             // settings writes it out.
             run.Frame();
             ASSERT_TRUE(run.Press("SettingBack"));
         },
         [](const engine::PreferenceStore& disk) {
             EXPECT_EQ(disk.GetInt(kSettingOn), 1);
             EXPECT_FLOAT_EQ(disk.GetFloat(kMusicValue), 0.25f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameRun run;
        run.store().SetInt(kTotalScore, 1000);
        run.Open(c.scene);
        // The balance set above is only in memory; finding it on disk here would mean that opening
        // the screen had saved.
        EXPECT_FALSE(run.OnDisk()->HasKey(kTotalScore)) << "nothing is written by opening";
        c.act(run);
        // The write comes at the end of the frame, so reading the disk right after the action
        // would be too early.
        run.Frame();
        c.expectOnDisk(*run.OnDisk());
        // A purchase changes both the balance and the ownership key, and sliders change the store
        // as frames pass, yet each row may cause only a single write.
        EXPECT_EQ(run.store().writes(), 1u) << "one write for the one moment";
    }
}

}  // namespace
