// The hunt manager on a small hand-built scene: start, player placement, spawning, completion,
// failure, pause and the shot banners.

#include "game/game_manage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "analytics/analytics_test_adapters.h"
#include "game/level_state.h"
#include "game/loading.h"
#include "game/saved_progress.h"
#include "platform/engine.h"
#include "support/engine_fixture.h"
#include "support/spatial_matchers.h"

namespace {

using namespace game::progress;
using analytics_test::RecordingAdapter;
using engine::Quaternion;
using engine::Vector3;
using testing_support::Near;

// Marks the spawned animals, so that they can be counted.
class Critter : public engine::Component {};

// One level of the test scene: how many animals must fall and what completion pays.
struct LevelRow {
    int animals;
    int reward;
};

// A gameplay scene reduced to what the hunt manager touches: level templates, spawn points
// under an offset group, start points under another, the minimap, panels, labels and audio.
class Hunt : public testing_support::EngineHarness {
  public:
    // Nothing starts until the first Step(), so a test can still change preferences, the random
    // seed or scene references after construction. The selected index is stored as given and may
    // lie outside the levels, which is how a missing level is tested.
    explicit Hunt(std::vector<LevelRow> levels, int spawnPoints = 6, int selected = 0) {
        events = analytics_test::ManagerWith<RecordingAdapter>(runtime())
                     .GetComponent<RecordingAdapter>()
                     ->ref<RecordingAdapter>();
        runtime().preferences().SetInt(kSelectedLevel, selected);
        auto& object = runtime().CreateObject("Hunt");
        manager = object.AddComponent<game::GameManage>().ref<game::GameManage>();
        auto& m = *manager;
        const engine::Template animal("Critter",
                                      [](engine::Object& root) { root.AddComponent<Critter>(); });
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const LevelRow row = levels[i];
            // Everything is captured by value, because the template builds the level when the
            // manager copies it, after this loop and the constructor have ended.
            m.Levels.emplace_back(
                "Level" + std::to_string(i), [row, animal, i](engine::Object& root) {
                    // The x position carries the level's index, so a test can see from the
                    // placement alone which template was copied.
                    root.transform().localPosition = {static_cast<float>(i), 0, 7};
                    auto& state = root.AddComponent<game::LevelState>();
                    state.TotalKillingAnimals = row.animals;
                    state.LevelScore = row.reward;
                    state.Animal = animal;
                });
            m.AnimalImages.push_back(Shown("AnimalImage" + std::to_string(i), false));
            m.Instructions.push_back("Hunt " + std::to_string(row.animals));
        }
        auto& spawns = runtime().CreateObject("Spawns");
        // The group is offset so that local and world placement differ: Spawn2 is at (20, 1, 0)
        // locally but at (120, 1, 0) in the world. An animal put at the local position would be
        // caught.
        spawns.transform().localPosition = {100, 0, 0};
        for (int i = 0; i < spawnPoints; ++i) {
            auto& point = spawns.CreateChild("Spawn" + std::to_string(i));
            point.transform().localPosition = {static_cast<float>(i) * 10, 1, 0};
            point.transform().localRotation =
                Quaternion::FromEuler(0, 30.0f * static_cast<float>(i), 0);
            m.AnimalSpawnpoint.push_back(point.ref());
        }
        auto& starts = runtime().CreateObject("Starts");
        // This group is both moved and turned for the same reason, but here the player is expected
        // on the local values: Start1 means (1, 2, -4) in the world, with no share of the group's
        // offset.
        starts.transform().localPosition = {-50, 3, 9};
        starts.transform().localRotation = Quaternion::FromEuler(0, 45, 0);
        for (int i = 0; i < 3; ++i) {
            auto& start = starts.CreateChild("Start" + std::to_string(i));
            start.transform().localPosition = {static_cast<float>(i), 2, -4};
            start.transform().localRotation =
                Quaternion::FromEuler(0, 90.0f * static_cast<float>(i), 0);
            m.PlayerPos.push_back(start.ref());
        }
        m.fpsplayer = runtime().CreateObject("Player").ref();
        auto& minimap = runtime().CreateObject("MiniCam");
        // Starts away from the player, so that its move onto the player can be seen.
        minimap.transform().localPosition = {0, 40, 0};
        m.MiniCam = minimap.ref();
        // What the manager is to show starts hidden, and the in-game canvases start shown, so a
        // check cannot pass on the initial state alone.
        for (auto* field : {&m.CompletePanel, &m.FailPanel, &m.LevelCompleteText, &m.PausePanel,
                            &m.InstructionPanel, &m.bodyShotImage, &m.HeadShotImage}) {
            *field = Shown("Hidden", false);
        }
        for (auto* field : {&m.FpsCanvas, &m.TouchCanvas, &m.Panel}) *field = Shown("Shown", true);
        for (auto* field :
             {&m.TotalAimal, &m.KillAnimals, &m.InstructionText, &m.TotalScore, &m.Levelreward}) {
            *field =
                runtime().CreateObject("Label").AddComponent<engine::Text>().ref<engine::Text>();
        }
        for (auto* field : {&m.Music, &m.Sound}) {
            auto& source = runtime().CreateObject("Audio").AddComponent<engine::AudioSource>();
            // Differs from the volumes the tests store, so an untouched source can be told from
            // one the settings were applied to.
            source.SetVolume(0.9f);
            *field = source.ref<engine::AudioSource>();
        }
    }

    engine::Ref<engine::Object> Shown(const std::string& name, bool shown) {
        auto& object = runtime().CreateObject(name);
        object.SetActive(shown);
        return object.ref();
    }
    std::vector<Critter*> Animals() { return runtime().FindObjectsOfType<Critter>(); }
    std::vector<std::string> Events() const { return events->received; }

    engine::Ref<game::GameManage> manager;
    engine::Ref<RecordingAdapter> events;
};

// Reads the object's own flag and not whether its parents are active too.
bool On(const engine::Ref<engine::Object>& object) {
    return object->activeSelf();
}

TEST(GameManage, StartBuildsTheChosenLevelAndWaitsForTheStartButton) {
    // Index 1 picks the second row, so 3 animals and a reward of 250. Choosing a level other than
    // the first shows that the stored selection is really read.
    Hunt hunt({{5, 100}, {3, 250}}, 6, /*selected=*/1);
    hunt.Step();
    auto& m = *hunt.manager;
    EXPECT_EQ(game::GameManage::GamePlay.Get(), &m);
    const auto built = hunt.runtime().FindObjectsOfType<game::LevelState>();
    ASSERT_EQ(built.size(), 1u) << "one copy of the chosen level";
    EXPECT_EQ(built[0]->TotalKillingAnimals, 3);
    EXPECT_THAT(built[0]->object().worldPosition(), Near(Vector3{1, 0, 7}));
    EXPECT_EQ(m.Totalkill, 3);
    EXPECT_EQ(m.TotalAimal->text(), "/3");
    EXPECT_EQ(m.KillAnimals->text(), "0");
    EXPECT_TRUE(On(m.InstructionPanel));
    EXPECT_FALSE(On(m.AnimalImages[0]));
    EXPECT_TRUE(On(m.AnimalImages[1]));
    EXPECT_EQ(m.InstructionText->text(), "Hunt 3");
    EXPECT_TRUE(hunt.Animals().empty()) << "no animal before the start button";
    EXPECT_FLOAT_EQ(m.Music->volume(), 0.9f) << "settings never opened: built-in volumes";
}

TEST(GameManage, StoredVolumesApplyWithMusicAtHalfStrength) {
    Hunt hunt({{1, 100}});
    // The stored volumes count only with this flag set, and they have to be in place before the
    // frame in which the manager starts. Music of 1.0 becomes 0.5, while the sound's 0.3 is taken
    // unchanged.
    hunt.runtime().preferences().SetInt(kSettingOn, 1);
    hunt.runtime().preferences().SetFloat(kMusicValue, 1.0f);
    hunt.runtime().preferences().SetFloat(kSoundValue, 0.3f);
    hunt.Step();
    EXPECT_FLOAT_EQ(hunt.manager->Music->volume(), 0.5f);
    EXPECT_FLOAT_EQ(hunt.manager->Sound->volume(), 0.3f);
}

TEST(GameManage, ThePlayerStandsOnTheLocalPlacementOfADrawnStartWithTheMinimapOnIt) {
    std::set<int> drawn;
    // A fresh scene for each seed. The seed is set before the first frame because the start point
    // is drawn while the manager starts; twelve fixed seeds keep the set of drawn points the same
    // in every run.
    for (std::uint32_t seed = 0; seed < 12; ++seed) {
        Hunt hunt({{1, 100}});
        hunt.runtime().random().Seed(seed);
        hunt.Step();
        auto& m = *hunt.manager;
        const int index = m.PlayerSpawnposition;
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 3);
        drawn.insert(index);
        const auto& start = m.PlayerPos[static_cast<std::size_t>(index)]->transform();
        EXPECT_THAT(m.fpsplayer->worldPosition(), Near(start.localPosition));
        EXPECT_LT(engine::Angle(m.fpsplayer->worldRotation(), start.localRotation), 0.01f);
        EXPECT_EQ(m.MiniCam->parent(), m.fpsplayer.Get());
        // The minimap becomes a child of the player and ends at the player's own position, so its
        // former height of 40 is not kept.
        EXPECT_THAT(m.MiniCam->worldPosition(), Near(m.fpsplayer->worldPosition()));
    }
    EXPECT_EQ(drawn.size(), 3u) << "every start point can be drawn";
}

TEST(GameManage, LevelStartSpawnsOnDistinctPointsAndCopesWithTooFewPoints) {
    struct Case {
        int animals, points;
        int spawned;  // also the target afterwards
        bool reported;
    };
    // With 8 animals and 5 points only 5 spawn, and the target drops to 5 as well; a target of 8
    // could never be reached. With no points at all it drops to 0 and is reported, whereas a level
    // that asks for 0 animals is no error.
    for (const Case c : {Case{3, 6, 3, false}, Case{6, 6, 6, false}, Case{8, 5, 5, true},
                         Case{2, 0, 0, true}, Case{0, 4, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.animals << " animals, " << c.points << " points");
        Hunt hunt({{c.animals, 100}}, c.points);
        hunt.Step();
        auto& m = *hunt.manager;
        m.LevelStart();
        const auto animals = hunt.Animals();
        ASSERT_EQ(static_cast<int>(animals.size()), c.spawned);
        EXPECT_EQ(m.Totalkill, c.spawned);
        EXPECT_EQ(m.TotalAimal->text(), "/" + std::to_string(c.spawned));
        EXPECT_EQ(hunt.log().Count(engine::LogLevel::Error, "spawn points") > 0, c.reported);
        EXPECT_FALSE(On(m.InstructionPanel));
        // The set removes duplicates, so it is as large as the number spawned only if no point was
        // drawn twice.
        const std::set<int> used(m.usedNumbers.begin(), m.usedNumbers.end());
        EXPECT_EQ(static_cast<int>(used.size()), c.spawned) << "no point is used twice";
        // Every animal stands on the world placement of a point of its own.
        for (std::size_t i = 0; i < animals.size(); ++i) {
            // Pairs the i-th animal with the i-th drawn point, which relies on the animals being
            // found in the order in which they were spawned.
            const auto& point = m.AnimalSpawnpoint[static_cast<std::size_t>(m.usedNumbers[i])];
            EXPECT_THAT(animals[i]->object().worldPosition(), Near(point->worldPosition()));
            EXPECT_LT(engine::Angle(animals[i]->object().worldRotation(), point->worldRotation()),
                      0.01f);
        }
    }
}

TEST(GameManage, CompletionShowsTheBannerAfterTwoSecondsThenFreezesBehindThePanel) {
    Hunt hunt({{5, 100}, {3, 250}}, 6, /*selected=*/1);
    // A balance above zero shows that the reward is added to the score and does not replace it: 40
    // + 250 gives 290.
    hunt.runtime().preferences().SetInt(kTotalScore, 40);
    hunt.Step();
    auto& m = *hunt.manager;
    m.HeadShotImage->SetActive(true);
    m.LevelComplete();
    EXPECT_FALSE(On(m.FpsCanvas));
    EXPECT_FALSE(On(m.TouchCanvas));
    EXPECT_TRUE(On(m.Panel)) << "the in-game panel goes with the banner";

    // The checks sit just before and after each change: 1.9 and 2.1 s around the banner at 2 s,
    // then 4.9 and 5.1 s around the panel at 5 s.
    hunt.Run(1.9);
    EXPECT_FALSE(On(m.LevelCompleteText));
    EXPECT_TRUE(On(m.HeadShotImage));
    hunt.Run(0.2);
    EXPECT_TRUE(On(m.LevelCompleteText));
    EXPECT_FALSE(On(m.HeadShotImage));
    EXPECT_FALSE(On(m.Panel));
    EXPECT_FALSE(On(m.CompletePanel));
    EXPECT_EQ(hunt.runtime().preferences().GetInt(kTotalScore), 40) << "paid on the panel only";

    hunt.Run(2.8);
    EXPECT_FALSE(On(m.CompletePanel));
    hunt.Run(0.2);
    EXPECT_TRUE(On(m.CompletePanel));
    EXPECT_FALSE(On(m.LevelCompleteText));
    // The world stops only with the panel. Freezing it at the banner would also hold the wait that
    // leads to the panel.
    EXPECT_DOUBLE_EQ(hunt.runtime().time().timeScale(), 0.0);
    EXPECT_EQ(m.Levelreward->text(), "250");
    EXPECT_EQ(hunt.runtime().preferences().GetInt(kTotalScore), 290);
    EXPECT_EQ(m.TotalScore->text(), "290");
    EXPECT_EQ(hunt.Events(), std::vector<std::string>{"name Level 11 Completed"});
}

TEST(GameManage, CompletionPaysEveryTimeAndOpensTheNextLevelOnlyFromTheHighest) {
    struct Case {
        int levels, selected, completedBefore;
        int completedAfter;
        const char* event;
    };
    // The stored value becomes the selected index plus one unless it is already higher. Selected 0
    // with 1 stored stays at 1, and selected 12 with 4 stored jumps to 13.
    for (const Case c :
         {Case{3, 0, 0, 1, "name Level 01 Completed"}, Case{3, 0, 1, 1, "name Level 01 Completed"},
          Case{3, 1, 1, 2, "name Level 11 Completed"}, Case{3, 2, 2, 3, "name Level 21 Completed"},
          Case{13, 12, 4, 13, "name Level 121 Completed"}}) {
        SCOPED_TRACE(testing::Message()
                     << "level " << c.selected << " with CompletedLevel " << c.completedBefore);
        // The parentheses matter: they make that many equal rows, each with one animal and a
        // reward of 75.
        Hunt hunt(std::vector<LevelRow>(static_cast<std::size_t>(c.levels), {1, 75}), 6,
                  c.selected);
        hunt.runtime().preferences().SetInt(kCompletedLevel, c.completedBefore);
        hunt.runtime().preferences().SetInt(kTotalScore, 10);
        hunt.Step();
        hunt.manager->LevelComplete();
        // Long enough for the 2 s and 3 s waits, since the reward is paid only when the panel
        // opens.
        hunt.Run(5.2);
        EXPECT_EQ(hunt.runtime().preferences().GetInt(kCompletedLevel), c.completedAfter);
        EXPECT_EQ(hunt.runtime().preferences().GetInt(kTotalScore), 85) << "a replay pays again";
        EXPECT_EQ(hunt.Events(), std::vector<std::string>{c.event});
    }
}

TEST(GameManage, FailureShowsItsPanelAfterHalfASecondWithTheWorldRunning) {
    Hunt hunt({{1, 100}});
    hunt.Step();
    auto& m = *hunt.manager;
    m.LevelFail();
    EXPECT_FALSE(On(m.TouchCanvas));
    EXPECT_FALSE(On(m.Panel));
    EXPECT_TRUE(On(m.FpsCanvas));
    // 0.4 s and then 0.2 s bracket the half-second wait. The touch controls go at once, while the
    // FPS canvas stays until the panel replaces it.
    hunt.Run(0.4);
    EXPECT_FALSE(On(m.FailPanel));
    hunt.Run(0.2);
    EXPECT_TRUE(On(m.FailPanel));
    EXPECT_FALSE(On(m.FpsCanvas));
    EXPECT_DOUBLE_EQ(hunt.runtime().time().timeScale(), 1.0);
    EXPECT_EQ(hunt.Events(), std::vector<std::string>{"name Level 01 Fail"});
}

TEST(GameManage, DyingDuringTheCompletionSequenceShowsBothPanels) {
    Hunt hunt({{1, 100}});
    hunt.Step();
    auto& m = *hunt.manager;
    m.LevelComplete();
    hunt.Run(1.0);
    // Neither sequence cancels the other. The failure at 1.0 s opens its panel at 1.5 s, checked
    // at 1.6 s, and because it leaves the world running, the completion panel still opens at 5 s,
    // checked at 5.2 s. The failure's event is therefore recorded first.
    m.LevelFail();
    hunt.Run(0.6);
    EXPECT_TRUE(On(m.FailPanel));
    hunt.Run(3.6);
    EXPECT_TRUE(On(m.CompletePanel));
    EXPECT_EQ(hunt.Events(),
              (std::vector<std::string>{"name Level 01 Fail", "name Level 01 Completed"}));
}

TEST(GameManage, PauseHoldsTheWaitsAndResumeRunsTheWorldAgain) {
    Hunt hunt({{1, 100}});
    hunt.Step();
    auto& m = *hunt.manager;
    m.LevelComplete();
    hunt.Run(1.0);
    m.Pause();
    EXPECT_DOUBLE_EQ(hunt.runtime().time().timeScale(), 0.0);
    EXPECT_FALSE(On(m.FpsCanvas));
    EXPECT_TRUE(On(m.PausePanel));
    // The waits count game time, which stands still here. Of the 2 s to the banner 1.0 s has
    // passed, so after resume() another 1.1 s is enough, and 3.1 s more reaches the panel.
    hunt.Run(10);
    EXPECT_FALSE(On(m.LevelCompleteText)) << "a paused wait does not run out";
    m.resume();
    EXPECT_DOUBLE_EQ(hunt.runtime().time().timeScale(), 1.0);
    EXPECT_TRUE(On(m.FpsCanvas));
    EXPECT_FALSE(On(m.PausePanel));
    hunt.Run(1.1);
    EXPECT_TRUE(On(m.LevelCompleteText));
    hunt.Run(3.1);
    ASSERT_TRUE(On(m.CompletePanel));
    // Also over a frozen completion panel, resume sets the time scale to 1.
    m.Pause();
    m.resume();
    EXPECT_DOUBLE_EQ(hunt.runtime().time().timeScale(), 1.0);
}

TEST(GameManage, EachKillsBannerRoutineHidesBothBannersThreeSecondsAfterItStarted) {
    Hunt hunt({{1, 100}});
    hunt.Step();
    auto& m = *hunt.manager;
    m.HeadShotImage->SetActive(true);
    // Every call starts a wait of its own, and a later call neither restarts nor cancels an
    // earlier one. The first runs from 0 to 3 s and the second from 2 to 5 s, so both banners are
    // up at 2.9 s and gone at 3.1 s.
    m.OffShotText();
    hunt.Run(2.0);
    m.bodyShotImage->SetActive(true);
    m.OffShotText();
    hunt.Run(0.9);
    EXPECT_TRUE(On(m.bodyShotImage));
    hunt.Run(0.2);
    EXPECT_FALSE(On(m.HeadShotImage));
    EXPECT_FALSE(On(m.bodyShotImage)) << "hidden by the earlier kill's routine, 1 s after its own";
}

TEST(GameManage, ALevelTheSceneDoesNotListIsReportedAndNothingSpawns) {
    Hunt hunt({{2, 100}, {2, 100}}, 6, /*selected=*/5);
    hunt.Step();
    auto& m = *hunt.manager;
    // At least one report is asked for and not exactly one, so the manager may also report the
    // missing level in later steps.
    EXPECT_GE(hunt.log().Count(engine::LogLevel::Error, "no level 5"), 1);
    EXPECT_TRUE(hunt.runtime().FindObjectsOfType<game::LevelState>().empty());
    // The start button and the completion must both cope with there being no level: nothing
    // spawns, and the sequence still runs to its end with a reward of 0.
    m.LevelStart();
    EXPECT_TRUE(hunt.Animals().empty());
    m.LevelComplete();
    hunt.Run(5.2);
    EXPECT_EQ(m.Levelreward->text(), "0");
}

TEST(GameManage, TheWaysOutGoThroughTheLoadingPanel) {
    // The list can be deduced only while the three operations share one signature, because every
    // pair in it must have the same type.
    for (const auto& [operation, scene] :
         {std::pair{&game::GameManage::restart, "GamePlay"},
          std::pair{&game::GameManage::Home, "MainMenu"},
          std::pair{&game::GameManage::NextLevel, "LevelSelection"}}) {
        SCOPED_TRACE(scene);
        Hunt hunt({{1, 100}});
        auto& panel = hunt.runtime().CreateObject("LoadingPanel");
        panel.SetActive(false);
        auto& loading = panel.AddComponent<game::Loading>();
        // The shared scene leaves this reference unset, so a test that goes out through the
        // loading panel has to supply one.
        hunt.manager->LoadingPanel = panel.ref();
        hunt.Step();
        ((*hunt.manager).*operation)();
        // Checked without another frame: the call itself has to show the panel and hand over the
        // name of the next scene.
        EXPECT_TRUE(panel.activeSelf());
        EXPECT_EQ(loading.nextScene, scene);
    }
}

}  // namespace
