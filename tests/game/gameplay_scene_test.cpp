// The gameplay scene as the game builds it from assets/: what it holds, every level and species,
// and whole hunts played through its buttons and the touch-controls layer, with the level events
// reaching the local backend.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "content/animals.h"
#include "content/assets.h"
#include "content/scene_builders.h"
#include "content/world_builder.h"
#include "game/damage_manager.h"
#include "game/enemy_destroy.h"
#include "game/game_manage.h"
#include "game/gun_selection.h"
#include "game/highlight_detect.h"
#include "game/hit_zones.h"
#include "game/input_control.h"
#include "game/level_state.h"
#include "game/loading.h"
#include "game/pickup.h"
#include "game/saved_progress.h"
#include "platform/animal_ai_kit.h"
#include "platform/fps_kit.h"
#include "platform/outline_kit.h"
#include "platform/touch_controls.h"
#include "support/game_run.h"

namespace {

using namespace game::progress;
using engine::Vector3;

// One hunt in a run of its own.
class Hunt {
  public:
    // With `backend`, the backend is up before the scene opens, as after the boot screen.
    explicit Hunt(int level, bool backend = false,
                  const std::function<void(testing_support::GameRun&)>& before = {}) {
        // The level and whatever `before` sets are stored before Open, because the scene takes its
        // level, volumes and gun from them as it starts. Setting them later would leave the hunt
        // on the values found at opening.
        run.store().SetInt(kSelectedLevel, level);
        if (before) before(run);
        if (backend) run.BackendReady();
        run.Open("GamePlay");
        // GamePlay is set by the scene just opened, so it is read only after Open. A test that
        // loads a second hunt must take it again before it calls m().
        manager = game::GameManage::GamePlay;
    }

    // Dereferences without a check. The first test asserts that the manager is set.
    game::GameManage& m() { return *manager; }
    // How a driver finds the player, its input and its view.
    engine::Object& Player() { return *m().fpsplayer; }
    game::InputControl& Input() { return *Player().GetComponent<game::InputControl>(); }
    // The live animals.
    std::vector<game::DamageManager*> Animals() {
        // A killed animal drops out of this list, so its size is how the tests notice a kill. The
        // pointers are good only until the next frame that may kill, so callers ask again after
        // running frames.
        return run.runtime().FindObjectsOfType<game::DamageManager>();
    }
    std::vector<std::string> BackendEvents() { return testing_support::EventNames(run.backend()); }
    // Holds fire with the crosshair on the animal's head until it is killed: two frames at most.
    void ShootInSight(game::DamageManager& animal) {
        // Fire is held through the same control the touch button drives, so the shot passes
        // through the player's input and weapon code instead of calling the damage code directly.
        auto& controls = touch_controls::GetControls(run.runtime());
        controls.SetButton("Fire", true);
        const std::size_t before = Animals().size();
        // The count is tested before the animal is touched again, since `animal` must not be used
        // once it has been killed. The bound of four frames ends the loop even when no shot lands,
        // so callers check Animals() themselves afterwards.
        for (int frame = 0; frame < 4 && Animals().size() == before; ++frame) {
            // The animal is put back before each frame because running a frame can move both it
            // and the view.
            PutInSight(animal, 8);
            run.Frame();
        }
        // Released even when the loop gave up, so the frames a test runs next don't go on
        // shooting.
        controls.SetButton("Fire", false);
    }
    // Puts the animal so that its head is `distance` ahead of the view camera, on the aim ray.
    void PutInSight(game::DamageManager& animal, float distance) {
        // The root is what can be moved, but the head is what has to be on the ray, so the head's
        // offset from the root is taken off the target. With the eye at (0, 2, 0) looking along
        // (0, 0, 1), a distance of 8 and a head offset of (0, 1, 1), the root goes to (0, 1, 7)
        // and the head lands on (0, 2, 8). The offset is measured in world space, so it already
        // includes the way the animal is facing.
        const engine::Object& eye = Input().cam->object();
        engine::Object& root = animal.object();
        const engine::Object* head = root.FindChild("Head");
        const Vector3 offset = head->worldPosition() - root.worldPosition();
        root.SetWorldPosition(eye.worldPosition() + eye.forward() * distance - offset);
    }

    // Declared before the manager reference, so that it is destroyed after it: members go in
    // reverse order, and the reference is let go while the runtime still exists.
    testing_support::GameRun run;
    engine::Ref<game::GameManage> manager;
};

// An empty reference counts as off, and so does an object whose parent is off. A test that expects
// false must therefore check separately that the reference is set.
bool On(const engine::Ref<engine::Object>& object) {
    return object && object->activeInHierarchy();
}

// Collects the operation of each button in the loaded scenes. Inactive ones are included because
// most panels start closed and their buttons would otherwise be missed. A multiset keeps repeats,
// as one operation may sit on several panels.
std::multiset<std::string> Operations(engine::Runtime& runtime) {
    std::multiset<std::string> found;
    for (engine::Scene* scene : runtime.loadedScenes()) {
        for (engine::Object* root : scene->roots()) {
            for (auto* button :
                 root->GetComponentsInChildren<engine::Button>(engine::Inactive::Include)) {
                found.insert(button->operation);
            }
        }
    }
    return found;
}

TEST(GamePlayScene, HoldsEveryPieceOfTheHuntWiredToTheManager) {
    Hunt hunt(0);
    ASSERT_TRUE(hunt.manager);
    auto& m = hunt.m();
    EXPECT_EQ(hunt.run.log().Count(engine::LogLevel::Error), 0) << "the content tables are sound";

    // Expectations are read from the same tables the scene is built from, so adding or reordering
    // levels in the assets needs no change here.
    const auto levels = content::LoadLevelTable();
    ASSERT_EQ(m.Levels.size(), levels.size());
    EXPECT_EQ(m.AnimalImages.size(), levels.size());
    EXPECT_EQ(m.Instructions.size(), levels.size());
    const auto species = content::LoadSpeciesTable();
    int mostAnimals = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "level " << i);
        // The prototype is the template's own object, which lets the level's settings be checked
        // without starting the level.
        const auto* state = m.Levels[i].prototype()->GetComponent<game::LevelState>();
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->TotalKillingAnimals, levels[i].animals);
        EXPECT_EQ(state->LevelScore, levels[i].reward);
        EXPECT_EQ(state->Animal.name(),
                  content::FindSpecies(species, levels[i].species).displayName);
        EXPECT_EQ(m.Instructions[i], levels[i].instruction);
        mostAnimals = std::max(mostAnimals, levels[i].animals);
    }
    // Animals of one level take distinct points, so the level with the most animals sets the least
    // number of points needed.
    EXPECT_GE(static_cast<int>(m.AnimalSpawnpoint.size()), mostAnimals);
    EXPECT_GE(m.PlayerPos.size(), 3u);
    // Spawn points stand off the starts: far enough not to startle at once, near enough to find.
    for (const auto& point : m.AnimalSpawnpoint) {
        // Each point is measured against each start, since the player may be placed on any of the
        // starts. A distance of exactly 20 or 90 already fails.
        for (const auto& start : m.PlayerPos) {
            const float d = Distance(point->worldPosition(), start->worldPosition());
            EXPECT_GT(d, 20);
            EXPECT_LT(d, 90);
        }
    }

    for (const auto* panel : {&m.CompletePanel, &m.FailPanel, &m.LevelCompleteText, &m.PausePanel,
                              &m.LoadingPanel, &m.bodyShotImage, &m.HeadShotImage}) {
        // Checked first because On() is also false for an empty reference, so a panel that was not
        // wired would otherwise pass as merely closed.
        ASSERT_TRUE(*panel);
        EXPECT_FALSE(On(*panel)) << (*panel)->name();
    }
    EXPECT_TRUE(On(m.InstructionPanel));
    EXPECT_TRUE(On(m.AnimalImages[0]));
    EXPECT_EQ(m.InstructionText->text(), levels[0].instruction);
    EXPECT_TRUE(On(m.FpsCanvas) && On(m.TouchCanvas) && On(m.Panel));
    // Only the total is written here, as "/1" for a level of one animal. The kill count has a text
    // of its own, KillAnimals.
    EXPECT_EQ(m.TotalAimal->text(), "/" + std::to_string(levels[0].animals));
    EXPECT_TRUE(m.Goodshot && m.Music && m.Sound && m.TotalScore && m.Levelreward);
    // Opening the scene spawns nothing. Animals come with the press on LevelStart.
    EXPECT_TRUE(hunt.Animals().empty());
    ASSERT_TRUE(m.TouchCanvas->FindChild("MoveStick") && m.TouchCanvas->FindChild("FireButton") &&
                m.TouchCanvas->FindChild("JumpButton") && m.TouchCanvas->FindChild("CrouchButton"));

    const auto operations = Operations(hunt.run.runtime());
    // At least one is asked for, not exactly one, because operations are shared: Home, for
    // instance, is reached from both the pause and the completion panel.
    for (const char* operation : {"LevelStart", "Pause", "resume", "NextLevel", "restart", "Home",
                                  "Resst", "OffShotText", "AutofireOn", "AutofireOff"}) {
        EXPECT_GE(operations.count(operation), 1u) << operation;
    }

    // The player: placed on a start point, with its view camera, weapons and input.
    engine::Object& player = hunt.Player();
    // PlayerSpawnposition is the index of the start that was picked, so the test holds whichever
    // one it is. Height is left out of the comparison below.
    const auto& start = m.PlayerPos[static_cast<std::size_t>(m.PlayerSpawnposition)]->transform();
    EXPECT_NEAR(player.worldPosition().x, start.localPosition.x, 1e-3f);
    EXPECT_NEAR(player.worldPosition().z, start.localPosition.z, 1e-3f);
    auto* walker = player.GetComponent<fps_kit::FPSRigidBodyWalker>();
    ASSERT_TRUE(walker && walker->viewCamera);
    auto* view = walker->viewCamera->GetComponent<engine::Camera>();
    // Two cameras are in the scene, so this checks that the main one is the player's view and not
    // the minimap's. The input must aim through that same camera, since its ray decides what is
    // hit.
    EXPECT_EQ(engine::Camera::Main(hunt.run.runtime()), view);
    EXPECT_EQ(hunt.Input().cam.Get(), view);
    EXPECT_TRUE(player.GetComponent<fps_kit::FPSPlayer>());
    // Being a child of the player is what makes the minimap camera follow it.
    EXPECT_EQ(m.MiniCam->parent(), &player);
    auto* minimap = m.MiniCam->GetComponentInChildren<engine::Camera>();
    ASSERT_NE(minimap, nullptr);
    EXPECT_LT(minimap->viewport.size.x, 0.5f) << "a corner view";
    EXPECT_GT(minimap->depth, view->depth);
}

TEST(GamePlayScene, EverySpeciesIsAnAnimalWithHitZonesCorpseAndDrops) {
    // No scene is opened here: the templates are made straight from the species table and their
    // prototypes inspected.
    testing_support::GameRun run;
    const auto table = content::LoadSpeciesTable();
    std::set<std::string> names;
    // The conditional in the loop yields one of these two variables itself, so the increment lands
    // on the right one. Any kind other than Grazing counts as dangerous.
    int grazing = 0, dangerous = 0;
    for (const content::SpeciesEntry& entry : table) {
        SCOPED_TRACE(entry.name);
        names.insert(entry.name);
        const content::SpeciesTemplates templates = content::MakeSpeciesTemplates(entry);
        const engine::Object& root = *templates.animal.prototype();
        auto* ai = root.GetComponent<animal_ai::AnimalAI>();
        ASSERT_NE(ai, nullptr);
        (ai->kind == animal_ai::AnimalAI::Kind::Grazing ? grazing : dangerous) += 1;
        auto* outline = root.GetComponent<outline_kit::Outline>();
        ASSERT_NE(outline, nullptr);
        // The outline has to exist but start switched off, or animals would be highlighted before
        // anything asked for it.
        EXPECT_FALSE(outline->enabled());

        auto* damage = root.GetComponent<game::DamageManager>();
        ASSERT_NE(damage, nullptr);
        ASSERT_EQ(damage->deadbody.size(), 1u);
        EXPECT_TRUE(damage->deadbody[0].prototype()->GetComponent<game::EnemyDestroy>());
        // Identity is compared, not mere presence: the damage code must refer to the AI on this
        // very root, and the pickup below must sit on it too.
        EXPECT_EQ(damage->Enemy_data.Get(), ai);
        ASSERT_TRUE(damage->PickupItem);
        EXPECT_EQ(&damage->PickupItem->object(), &root);
        ASSERT_EQ(damage->PickupItem->pickupitem.size(), 3u);
        for (const engine::Template& drop : damage->PickupItem->pickupitem) {
            ASSERT_FALSE(drop.empty());
            EXPECT_TRUE(drop.prototype()->GetComponent<game::EnemyDestroy>());
        }

        std::set<std::string> tags;
        // Inactive children are included, so a zone that starts switched off is held to the same
        // rules.
        for (auto* collider :
             root.GetComponentsInChildren<engine::Collider>(engine::Inactive::Include)) {
            const engine::Object& zone = collider->object();
            SCOPED_TRACE(zone.name());
            tags.insert(zone.tag());
            auto* detect = zone.GetComponent<game::HighlightDetect>();
            ASSERT_NE(detect, nullptr) << "every collider of an animal is a hit zone";
            // A zone is a child object, and this reference is how a hit on it leads back to the
            // whole animal.
            EXPECT_EQ(detect->rootobj.Get(), &root);
            // Comparing two booleans checks both directions: the component is there exactly when
            // the tag asks for it. A Flesh zone gives false on both sides here and in the next
            // line, so it must carry neither.
            EXPECT_EQ(zone.GetComponent<game::Hit_Head>() != nullptr, zone.tag() == "Head");
            EXPECT_EQ(zone.GetComponent<game::Hit_Body>() != nullptr, zone.tag() == "Body");
            EXPECT_EQ(collider->shape(), engine::ColliderShape::Capsule);
        }
        // The set folds repeated zones together, so several Flesh capsules are fine, but a missing
        // tag or a fourth one fails.
        EXPECT_EQ(tags, (std::set<std::string>{"Body", "Flesh", "Head"}));
    }
    EXPECT_GE(grazing, 2);
    EXPECT_GE(dangerous, 2);
    // A level refers to its species by name, so each name a level uses must be in the table.
    for (const auto& level : content::LoadLevelTable()) EXPECT_TRUE(names.contains(level.species));
}

TEST(GamePlayScene, EveryLevelSpawnsItsAnimalsOnDistinctPointsWhenStarted) {
    const auto levels = content::LoadLevelTable();
    const auto species = content::LoadSpeciesTable();
    for (int level = 0; level < static_cast<int>(levels.size()); ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        // The level is read as the scene opens, so each level needs a hunt of its own.
        Hunt hunt(level);
        const auto& entry = levels[static_cast<std::size_t>(level)];
        EXPECT_TRUE(On(hunt.m().AnimalImages[static_cast<std::size_t>(level)]));
        EXPECT_EQ(hunt.m().InstructionText->text(), entry.instruction);
        ASSERT_TRUE(hunt.run.Press("LevelStart"));
        EXPECT_FALSE(On(hunt.m().InstructionPanel));
        const auto animals = hunt.Animals();
        ASSERT_EQ(static_cast<int>(animals.size()), entry.animals);
        // usedNumbers holds the indices of the points taken. The set drops repeats, so three
        // animals on points 4, 7 and 4 would leave two entries and fail the comparison.
        std::set<int> points(hunt.m().usedNumbers.begin(), hunt.m().usedNumbers.end());
        EXPECT_EQ(points.size(), animals.size());
        const std::string kind = content::FindSpecies(species, entry.species).displayName;
        for (auto* animal : animals) EXPECT_EQ(animal->object().name(), kind);
        hunt.run.Frame();
        // The animals are looked up again because a frame has run since the first list was made.
        for (auto* animal : hunt.Animals()) {
            const Vector3 at = animal->object().worldPosition();
            EXPECT_LT(at.y, 20) << "standing on the ground";
        }
    }
}

TEST(GamePlayScene, AHuntFromTheStartButtonToTheCompletionPanel) {
    Hunt hunt(0, /*backend=*/true);
    // Stored after the scene has opened, so the 130 checked at the end shows that the reward is
    // added to the balance in the store at completion, not to one remembered from the opening.
    hunt.run.store().SetInt(kTotalScore, 30);
    ASSERT_TRUE(hunt.run.Press("LevelStart"));
    auto animals = hunt.Animals();
    ASSERT_EQ(animals.size(), 1u);
    hunt.ShootInSight(*animals[0]);
    auto& m = hunt.m();
    ASSERT_TRUE(hunt.Animals().empty()) << "the animal was killed";
    EXPECT_EQ(m.killing, 1);
    EXPECT_EQ(m.KillAnimals->text(), "1");
    EXPECT_TRUE(On(m.HeadShotImage));
    EXPECT_FALSE(On(m.FpsCanvas));
    EXPECT_FALSE(On(m.TouchCanvas));

    // The two waits end just past the changes they check. After 2.1 seconds the text has replaced
    // the head shot image, and after 5.1 in all the panel is up, which is why other tests wait 5.1
    // seconds for it in one go.
    hunt.run.Run(2.1);
    EXPECT_TRUE(On(m.LevelCompleteText));
    EXPECT_FALSE(On(m.HeadShotImage));
    hunt.run.Run(3.0);
    EXPECT_TRUE(On(m.CompletePanel));
    // Completion freezes the world, yet the next press must still lead to another scene, and the
    // check at the end makes sure that time runs again there.
    EXPECT_DOUBLE_EQ(hunt.run.runtime().time().timeScale(), 0.0);
    // The stored 30 plus the level's reward of 100.
    EXPECT_EQ(hunt.run.store().GetInt(kTotalScore), 130);
    EXPECT_EQ(m.TotalScore->text(), "130");
    EXPECT_EQ(m.Levelreward->text(), "100");
    // Levels are indexed from 0, and completing level 0 stores 1.
    EXPECT_EQ(hunt.run.store().GetInt(kCompletedLevel), 1);
    const auto events = hunt.BackendEvents();
    // The event name is the level index, 0, with a 1 written after it. Counting exactly one also
    // catches a completion reported twice.
    EXPECT_EQ(std::count(events.begin(), events.end(), "Level 01 Completed"), 1);

    ASSERT_TRUE(hunt.run.Press("NextLevel"));
    hunt.run.RunUntilScene("LevelSelection");
    EXPECT_TRUE(hunt.run.IsActive("LevelSelection"));
    EXPECT_DOUBLE_EQ(hunt.run.runtime().time().timeScale(), 1.0);
}

TEST(GamePlayScene, ABoarThatKillsThePlayerFailsTheHuntWithTheWorldRunning) {
    const auto levels = content::LoadLevelTable();
    // Looked up by species, so the test follows the boar if the levels are reordered.
    const auto found = std::find_if(levels.begin(), levels.end(),
                                    [](const auto& l) { return l.species == "boar"; });
    ASSERT_NE(found, levels.end());
    const int level = static_cast<int>(found - levels.begin());
    Hunt hunt(level, /*backend=*/true);
    ASSERT_TRUE(hunt.run.Press("LevelStart"));
    auto* boar = hunt.Animals().front();
    // Three units away, so the attack doesn't depend on the boar finding the player from a spawn
    // point.
    boar->object().SetWorldPosition(hunt.Player().worldPosition() + Vector3{3, 0, 0});
    auto* player = hunt.Player().GetComponent<fps_kit::FPSPlayer>();
    // Ends as soon as the player is dead, and after 600 frames at the latest, so a boar that
    // doesn't attack fails the assertion below instead of hanging the test.
    for (int i = 0; i < 30 * 20 && !player->IsDead(); ++i) hunt.run.Frame();
    ASSERT_TRUE(player->IsDead()) << "the boar attacks";
    auto& m = hunt.m();
    // Checked before any more time runs: the touch controls are gone at the death itself, while
    // the fail panel is given 0.6 seconds to appear.
    EXPECT_FALSE(On(m.TouchCanvas));
    hunt.run.Run(0.6);
    EXPECT_TRUE(On(m.FailPanel));
    EXPECT_FALSE(On(m.FpsCanvas));
    // Unlike completion and pause, a failed hunt leaves the time scale at 1.
    EXPECT_DOUBLE_EQ(hunt.run.runtime().time().timeScale(), 1.0);
    // The 1 is appended as text, not added: level 3 would give "Level 31 Fail".
    const std::string expected = "Level " + std::to_string(level) + "1 Fail";
    const auto events = hunt.BackendEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), expected), 1);
}

// The ways out of a hunt, through the panel that offers each.
TEST(GamePlayScene, ThePanelsButtonsLeadOut) {
    struct Case {
        const char* panel;  // how the panel is reached
        const char* operation;
        const char* scene;
        // True when the way out shows the loading panel first, which takes nearly five seconds. Of
        // the cases below only Resst goes straight to its scene.
        bool throughLoadingPanel;
    };
    for (const Case c :
         {Case{"Pause", "restart", "GamePlay", true}, Case{"Pause", "Home", "MainMenu", true},
          Case{"Pause", "Resst", "GamePlay", false},
          Case{"Complete", "NextLevel", "LevelSelection", true},
          Case{"Complete", "Home", "MainMenu", true}, Case{"Fail", "restart", "GamePlay", true}}) {
        SCOPED_TRACE(testing::Message() << c.panel << " " << c.operation);
        // Each case leaves its scene, so each starts from a fresh hunt.
        Hunt hunt(0);
        hunt.run.Press("LevelStart");
        if (std::string(c.panel) == "Pause") {
            ASSERT_TRUE(hunt.run.Press("Pause"));
        } else if (std::string(c.panel) == "Complete") {
            // The manager is told directly that the level is over, which skips the shooting but
            // keeps the delay before the panel. The failure branch does the same.
            hunt.m().LevelComplete();
            hunt.run.Run(5.1);
        } else {
            hunt.m().LevelFail();
            hunt.run.Run(0.6);
        }
        ASSERT_TRUE(hunt.run.Press(c.operation));
        // The time taken matters as much as the name: after "restart" the scene asked for has the
        // same name as the one being left, so it is the wait of about 4.95 seconds that shows the
        // loading panel was gone through.
        const double took = hunt.run.RunUntilScene(c.scene);
        ASSERT_TRUE(hunt.run.IsActive(c.scene));
        if (c.throughLoadingPanel) {
            EXPECT_NEAR(took, 4.95, 0.1);
        } else {
            EXPECT_LT(took, 0.1);
        }
    }
}

// RESET sits on the pause panel, where the world is frozen; the hunt it loads must run, or its
// last kill would never lead to the completion panel and the reward.
TEST(GamePlayScene, AHuntResetFromThePausePanelRunsToItsCompletion) {
    Hunt hunt(0);
    hunt.run.store().SetInt(kTotalScore, 30);
    ASSERT_TRUE(hunt.run.Press("LevelStart"));
    ASSERT_TRUE(hunt.run.Press("Pause"));
    ASSERT_TRUE(hunt.run.Press("Resst"));
    hunt.run.RunUntilScene("GamePlay");
    hunt.run.Frame();
    // The reset built a new manager, and the reference from the constructor belongs to the hunt
    // that was dropped. It must be renewed before m() is used again.
    hunt.manager = game::GameManage::GamePlay;
    ASSERT_TRUE(hunt.run.Press("LevelStart"));
    auto animals = hunt.Animals();
    ASSERT_EQ(animals.size(), 1u);
    hunt.ShootInSight(*animals[0]);
    ASSERT_TRUE(hunt.Animals().empty());
    hunt.run.Run(5.1);
    EXPECT_TRUE(On(hunt.m().CompletePanel));
    // 30 plus one reward of 100, although the level was started twice: the hunt given up through
    // the reset pays nothing.
    EXPECT_EQ(hunt.run.store().GetInt(kTotalScore), 130);
    EXPECT_EQ(hunt.run.store().GetInt(kCompletedLevel), 1);
}

TEST(GamePlayScene, PauseAndResumeThroughTheButtons) {
    Hunt hunt(0);
    hunt.run.Press("LevelStart");
    ASSERT_TRUE(hunt.run.Press("Pause"));
    EXPECT_DOUBLE_EQ(hunt.run.runtime().time().timeScale(), 0.0);
    EXPECT_TRUE(On(hunt.m().PausePanel));
    EXPECT_FALSE(On(hunt.m().FpsCanvas));
    // Press returns false when it finds no button to press for the operation, which here means a
    // paused hunt can't be paused again.
    EXPECT_FALSE(hunt.run.Press("Pause")) << "the pause button goes with the display";
    ASSERT_TRUE(hunt.run.Press("resume"));
    EXPECT_DOUBLE_EQ(hunt.run.runtime().time().timeScale(), 1.0);
    EXPECT_FALSE(On(hunt.m().PausePanel));
}

TEST(GamePlayScene, TheAutoFireButtonsSwapAndStore) {
    Hunt hunt(0);
    // Only one of the two buttons is offered at a time, so the failing press shows which state the
    // hunt started in.
    EXPECT_FALSE(hunt.run.Press("AutofireOff")) << "auto-fire starts off";
    ASSERT_TRUE(hunt.run.Press("AutofireOn"));
    // The switch has to reach both places: the store, which keeps the choice, and the running
    // input, so that it works in this hunt without reopening the scene.
    EXPECT_EQ(hunt.run.store().GetInt(kAutofire), 1);
    EXPECT_TRUE(hunt.Input().Auto_fire);
    ASSERT_TRUE(hunt.run.Press("AutofireOff"));
    EXPECT_EQ(hunt.run.store().GetInt(kAutofire), 0);
}

TEST(GamePlayScene, AudioAndTheChosenGunComeFromWhatWasStoredAndChosen) {
    Hunt hunt(0, false, [](testing_support::GameRun& run) {
        // Set inside the callback because creating a GameRun puts CheckGun back to 0. A value
        // assigned before the Hunt was made would be lost.
        game::GunSelection::CheckGun = 2;
        run.store().SetInt(kSettingOn, 1);
        run.store().SetFloat(kMusicValue, 1.0f);
        run.store().SetFloat(kSoundValue, 0.4f);
    });
    auto* manager = hunt.manager.Get();
    // The stored music value of 1.0 plays at 0.5 during a hunt, while the stored sound value of
    // 0.4 is used as it is.
    EXPECT_FLOAT_EQ(manager->Music->volume(), 0.5f);
    EXPECT_FLOAT_EQ(manager->Sound->volume(), 0.4f);
    auto* weapons = manager->fpsplayer->GetComponent<fps_kit::PlayerWeapons>();
    const auto guns = content::LoadGunTable();
    ASSERT_GE(guns.size(), 3u);
    // The chosen gun is a row of the gun table, and the row's slot is the index into weaponOrder.
    // The two numbers differ: row 2 has slot 6.
    EXPECT_EQ(weapons->currentWeapon, guns[2].slot);
    EXPECT_EQ(weapons->weaponOrder[static_cast<std::size_t>(guns[2].slot)].name, guns[2].name);
    EXPECT_TRUE(weapons->weaponOrder[static_cast<std::size_t>(guns[2].slot)].have);
}

// A stop asked for while the hunt's scene is built (a signal during the long build of its world)
// ends the build between its steps, and the engine drops what was built.
TEST(GamePlayScene, AStopDuringItsBuildEndsItBetweenSteps) {
    // Looks only at the scene's top-level objects and gives null for one not built yet, so it can
    // be asked at any moment of the build.
    const auto root = [](const engine::Scene& scene, const std::string& name) {
        const auto& roots = scene.roots();
        const auto found = std::find_if(roots.begin(), roots.end(),
                                        [&](const engine::Object* o) { return o->name() == name; });
        return found == roots.end() ? nullptr : *found;
    };
    const struct Case {
        const char* when;
        // Asked with the half-built scene each time the engine checks for a stop; true brings the
        // stop. The last case waits for PlayerPos, which is created after the world's parts but
        // before the player.
        std::function<bool(const engine::Scene&)> stopOnceBuilt;
        // The children World should have when the build ends, in the order they were added. In the
        // first case the stop comes inside the terrain, so World itself exists but is still empty.
        std::vector<std::string> worldParts;
        std::size_t decorations;
    } cases[] = {
        {"in the terrain's hills", [](const engine::Scene&) { return true; }, {}, 0},
        {"between the trees and rocks",
         [&](const engine::Scene& scene) {
             const engine::Object* world = root(scene, "World");
             const engine::Object* placed = world ? world->FindChild("Decorations") : nullptr;
             // Either object may not exist yet, which counts as not reached. As the case expects
             // exactly 2 decorations, the build must check for a stop after each one it places.
             return placed && placed->children().size() >= 2;
         },
         {"Terrain", "Decorations"},
         2},
        {"once the world stands",
         [&](const engine::Scene& scene) { return root(scene, "PlayerPos") != nullptr; },
         {"Terrain", "Decorations", "AnimalSpawnpoints"},
         content::LoadWorldTable().decorations.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        testing_support::GameRun run;
        // Set only while the builder runs, so the stop check can't end the run before the build
        // starts and can't look at a scene that has since been dropped.
        const engine::Scene* building = nullptr;
        std::vector<std::string> worldParts;
        std::size_t decorations = 0;
        // Starts true so that the test fails if the builder below is not run or returns at its
        // assertion.
        bool player = true;
        run.runtime().sceneRegistry().Register("Stopped", [&](engine::Scene& scene) {
            building = &scene;
            content::BuildGamePlay(scene);
            building = nullptr;
            // What was built is recorded here, inside the builder, because the engine drops the
            // scene once the stopped build returns.
            const engine::Object* world = root(scene, "World");
            ASSERT_NE(world, nullptr);
            for (const engine::Object* part : world->children()) worldParts.push_back(part->name());
            if (const auto* placed = world->FindChild("Decorations")) {
                decorations = placed->children().size();
            }
            player = root(scene, "Player") != nullptr;
        });
        // Once it has come, a stop stays asked for, as a signal does.
        bool stopped = false;
        run.runtime().application().SetStopCheck([&] {
            stopped = stopped || (building && c.stopOnceBuilt(*building));
            return stopped;
        });
        run.Open("Stopped");
        EXPECT_EQ(worldParts, c.worldParts);
        EXPECT_EQ(decorations, c.decorations);
        EXPECT_FALSE(player) << "the build ended before the player";
        EXPECT_FALSE(run.IsActive("Stopped")) << "the part built was dropped";
        // Dropping the scene must take its objects along, so no manager may be left anywhere in
        // the runtime.
        EXPECT_EQ(run.runtime().FindObjectOfType<game::GameManage>(), nullptr);
    }
}

}  // namespace
