// The bot plays the whole game headless: menu, gun screen, level screen, the hunt, and back.

#include "app/autoplay_bot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/assets.h"
#include "game/game_manage.h"
#include "support/local_backend_run.h"
#include "support/session_run.h"
#include "support/temp_folder.h"

namespace {

// What a bot's play left behind: its levels, the backend's events and the saved preferences,
// also as they were on disk just before the quit, and how often the file was written by then.
struct BotRun {
    std::vector<app::AutoplayBot::LevelResult> results;
    std::vector<std::string> events;
    nlohmann::json saved;
    nlohmann::json savedBeforeQuit;
    unsigned long long writesBeforeQuit = 0;
    bool stuck = false;
};

// A stretch away from the app: it begins on the first frame `when` holds, after the one before.
struct Away {
    std::function<bool(const game::GameManage& hunt)> when;
    double seconds = 0;
};

// The bot, with the player leaving the app for the stretches given, as the run loop has the bot
// wait out a script's pauses.
struct AwayPlayer {
    app::AutoplayBot& bot;
    std::vector<Away> aways;
    std::size_t next = 0;
    double back = -1;
    bool Update(engine::Runtime& runtime) {
        const double now = runtime.time().unscaledTime();
        const game::GameManage* hunt = game::GameManage::GamePlay.Get();
        if (now >= back && next < aways.size() && hunt && aways[next].when(*hunt)) {
            back = now + aways[next++].seconds;
        }
        if (now < back) {
            bot.Away(runtime);
            return true;
        }
        return bot.Update(runtime);
    }
    bool finished() const { return bot.finished(); }
};

// Plays with the bot in a data folder whose preference file starts as `stored`. The player is
// ads-free, so that the economy is the game's alone (no rewarded ad doubles a reward); the bot
// among ads is tested with them (ads_pacing_test.cpp).
BotRun Play(app::AutoplayBot::Options botOptions, const nlohmann::json& stored = {},
            std::vector<Away> aways = {}) {
    testing_support::SessionRun session;
    nlohmann::json startFile;
    startFile["RemoveAds"] = {{"type", "int"}, {"value", 1}};
    for (const auto& [key, value] : stored.items()) {
        startFile[key] = {{"type", "int"}, {"value", value}};
    }
    std::ofstream(session.dataFolder() / "preferences.json") << startFile.dump();
    session.Start();
    BotRun run;
    app::AutoplayBot bot(botOptions);
    AwayPlayer player{bot, std::move(aways)};
    // A generous bound on game time: ten minutes for a few levels.
    run.stuck = !session.Drive(player, 600);
    run.results = bot.results();
    run.events = testing_support::EventNames(session.backend());
    const auto file = session.dataFolder() / "preferences.json";
    run.savedBeforeQuit = nlohmann::json::parse(testing_support::ReadFile(file), nullptr, false);
    run.writesBeforeQuit = session.runtime().preferences().writes();
    session.End();
    run.saved = nlohmann::json::parse(testing_support::ReadFile(file), nullptr, false);
    return run;
}

int Stored(const nlohmann::json& saved, const char* key) {
    return saved.is_object() && saved.contains(key) ? saved[key]["value"].get<int>() : 0;
}
int Stored(const BotRun& run, const char* key) {
    return Stored(run.saved, key);
}

bool Contains(const std::vector<std::string>& events, const std::string& name) {
    return std::find(events.begin(), events.end(), name) != events.end();
}

TEST(Autoplay, AFirstStartCompletesTheFirstLevelIsPaidAndOpensTheNext) {
    const BotRun run = Play({.levels = 1});
    ASSERT_FALSE(run.stuck);
    ASSERT_EQ(run.results.size(), 1u);
    const auto& level = run.results[0];
    EXPECT_EQ(level.level, 0);
    EXPECT_TRUE(level.completed);
    EXPECT_GT(level.reward, 0);
    EXPECT_EQ(Stored(run, "TotalScore"), level.reward);
    EXPECT_EQ(Stored(run, "CompletedLevel"), 1);
    EXPECT_TRUE(Contains(run.events, "Level 01 Select"));
    EXPECT_TRUE(Contains(run.events, "Level 01 Completed"));
}

TEST(Autoplay, AGunPricedExactlyAtTheBalanceIsBoughtAndLeavesNothing) {
    // The second gun costs 500 in the gun table.
    const BotRun run = Play({.levels = 1}, {{"TotalScore", 500}});
    ASSERT_FALSE(run.stuck);
    EXPECT_EQ(Stored(run, "UnlockGun1"), 1);
    EXPECT_TRUE(Contains(run.events, "Gun 11 Unlock"));
    ASSERT_EQ(run.results.size(), 1u);
    EXPECT_EQ(run.results[0].balance, run.results[0].reward) << "0 after the purchase";
}

TEST(Autoplay, AnIdlePlayerIsKilledByADangerousAnimalAndTheHuntFails) {
    const BotRun run = Play({.levels = 1, .idle = true});
    ASSERT_FALSE(run.stuck);
    ASSERT_EQ(run.results.size(), 1u);
    EXPECT_FALSE(run.results[0].completed);
    EXPECT_EQ(run.results[0].reward, 0);
    EXPECT_TRUE(Contains(run.events, "Level 01 Fail"));
    EXPECT_EQ(Stored(run, "CompletedLevel"), 0);
}

bool Shown(const engine::Ref<engine::Object>& object) {
    return object && object->activeInHierarchy();
}

TEST(Autoplay, AHuntRestartedWhileThePlayerIsAwayIsPlayedThroughOnTheReturn) {
    // Away from the begun hunt until the animals have ended it; back to press the failure
    // panel's restart, and away again while the same screen loads anew.
    const BotRun run =
        Play({.levels = 2}, {},
             {{[](const game::GameManage& hunt) {
                   return hunt.InstructionPanel && !Shown(hunt.InstructionPanel);
               },
               200},
              {[](const game::GameManage& hunt) { return Shown(hunt.LoadingPanel); }, 30}});
    ASSERT_FALSE(run.stuck);
    ASSERT_EQ(run.results.size(), 2u);
    EXPECT_FALSE(run.results[0].completed);
    EXPECT_TRUE(run.results[1].completed);
    EXPECT_EQ(run.results[1].level, 0) << "the failed level, played again";
    EXPECT_TRUE(Contains(run.events, "Level 01 Fail"));
}

TEST(Autoplay, ThreeLevelsInARowEachOpenTheNext) {
    const BotRun run = Play({.levels = 3});
    ASSERT_FALSE(run.stuck);
    ASSERT_EQ(run.results.size(), 3u);
    int paid = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(run.results[static_cast<std::size_t>(i)].level, i);
        EXPECT_TRUE(run.results[static_cast<std::size_t>(i)].completed);
        paid += run.results[static_cast<std::size_t>(i)].reward;
    }
    // Each level pays what its table row says; three first levels earn too little for a gun.
    const auto table = content::LoadLevelTable();
    ASSERT_GE(table.size(), 3u);
    EXPECT_EQ(paid, table[0].reward + table[1].reward + table[2].reward);
    EXPECT_LT(paid, 500) << "the cheapest gun to buy costs 500";
    EXPECT_EQ(Stored(run, "CompletedLevel"), 3);
    EXPECT_EQ(Stored(run, "TotalScore"), paid);
    EXPECT_EQ(run.results.back().balance, paid);
}

// A crash at any moment after a completion keeps it: each reward and each purchase is on disk
// when it is made, in one write each, never one a frame.
TEST(Autoplay, EachRewardAndPurchaseIsOnDiskBeforeTheQuitInAWriteOfItsOwn) {
    const BotRun run = Play({.levels = 3}, {{"TotalScore", 500}});
    ASSERT_FALSE(run.stuck);
    ASSERT_EQ(run.results.size(), 3u);
    EXPECT_EQ(Stored(run.savedBeforeQuit, "UnlockGun1"), 1);
    EXPECT_EQ(Stored(run.savedBeforeQuit, "CompletedLevel"), 3);
    EXPECT_EQ(Stored(run.savedBeforeQuit, "TotalScore"), run.results.back().balance);
    // One for the purchase and one for each completion; a hunt is hundreds of frames.
    EXPECT_GE(run.writesBeforeQuit, 4u);
    EXPECT_LE(run.writesBeforeQuit, 5u);
}

}  // namespace
