/*
 * Runs one hunt from scene start to end panel. OnFirstFrame reads the chosen level once into
 * level_, builds it and places the player, and LevelStart later spawns animals for that same
 * index. LevelComplete and LevelFail hide the controls at once, then start routines that wait in
 * scaled time before showing their panels, so pausing also holds those waits. The button handlers
 * change the time scale or load another scene.
 */
#include "game/game_manage.h"

#include <algorithm>

#include "analytics/analytics_manager.h"
#include "game/level_state.h"
#include "game/saved_progress.h"
#include "game/scene_flow.h"

namespace game {

// Starts out empty, and OnFirstFrame points it at the new manager in each hunt. Users test Get()
// for null first, as the aim check does.
engine::Ref<GameManage> GameManage::GamePlay;

namespace {

// An unset or vanished reference is skipped, so one missing panel does not stop the rest of a
// sequence.
void SetShown(const engine::Ref<engine::Object>& object, bool shown) {
    if (auto* target = object.Get()) target->SetActive(shown);
}
void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (auto* target = label.Get()) target->SetText(text);
}

void SendEvent(const std::string& name) {
    if (auto* analytics = Halvane::Analytics::AnalyticsManager::Instance()) {
        analytics->SendEvent(name);
    }
}

}  // namespace

// Reads the level's authored data from the template's prototype, not from the copy placed in the
// scene. Callers have to handle null: LevelStart then spawns nothing and Completion pays 0.
const LevelState* GameManage::CurrentLevel() const {
    if (level_ < 0 || level_ >= static_cast<int>(Levels.size())) {
        engine::LogError("GameManage has no level " + std::to_string(level_));
        return nullptr;
    }
    const engine::Object* prototype = Levels[level_].prototype();
    const LevelState* state = prototype ? prototype->GetComponent<LevelState>() : nullptr;
    if (!state) engine::LogError("Level " + std::to_string(level_) + " has no LevelState");
    return state;
}

std::string GameManage::LevelEventName(const std::string& outcome) const {
    return "Level " + std::to_string(level_) + "1 " + outcome;
}

// level_ is fixed here for the whole hunt. Later steps use the member, so a change to the stored
// selection does not alter the animals, reward or event names of a running hunt.
void GameManage::OnFirstFrame() {
    GamePlay = ref<GameManage>();
    auto& store = runtime().preferences();
    level_ = store.GetInt(progress::kSelectedLevel);

    const LevelState* level = CurrentLevel();
    // Without a valid level Totalkill keeps its current value, and the labels and player are still
    // set up.
    if (level) {
        const engine::Object* prototype = Levels[level_].prototype();
        // The prototype's own local placement is passed on, so the level appears where it was
        // authored.
        Levels[level_].Instantiate(object().scene(), prototype->transform().localPosition,
                                   prototype->transform().localRotation);
        Totalkill = level->TotalKillingAnimals;
    }
    SetLabel(TotalAimal, "/" + std::to_string(Totalkill));
    SetLabel(KillAnimals, "0");

    PlacePlayer();

    SetShown(InstructionPanel, true);
    // Images and instructions are separate lists that may be shorter than Levels, so each gets its
    // own range check.
    if (level_ >= 0 && level_ < static_cast<int>(AnimalImages.size())) {
        SetShown(AnimalImages[level_], true);
    }
    if (level_ >= 0 && level_ < static_cast<int>(Instructions.size())) {
        SetLabel(InstructionText, Instructions[level_]);
    }
    progress::ApplyAudioSettings(store, Music.Get(), Sound.Get(), progress::kGameplayMusicFactor);
}

void GameManage::PlacePlayer() {
    engine::Object* body = fpsplayer.Get();
    if (!body || PlayerPos.empty()) {
        engine::LogError("GameManage has no player or no player start point");
        return;
    }
    // The result indexes PlayerPos unchecked, which relies on Range leaving out its upper end. The
    // empty list was turned away above.
    PlayerSpawnposition = runtime().random().Range(0, static_cast<int>(PlayerPos.size()));
    if (const engine::Object* start = PlayerPos[PlayerSpawnposition].Get()) {
        // The point's offsets from its parent, not its world placement: the start points were
        // authored under a group that stands at the origin.
        body->SetWorldPosition(start->transform().localPosition);
        body->SetWorldRotation(start->transform().localRotation);
    }
    // Comes after the player has been moved: the camera takes the player's final position, then
    // becomes its child and follows it from there.
    if (engine::Object* minimap = MiniCam.Get()) {
        minimap->SetWorldPosition(body->worldPosition());
        minimap->SetParent(body, engine::Placement::KeepWorld);
    }
}

// Picks a different random spawn point for each animal, then closes the instructions even if
// nothing could be spawned. With 5 animals and 3 points, three passes spawn; the fourth finds the
// list full, lowers Totalkill to 3 and sets the label to "/3".
void GameManage::LevelStart() {
    const LevelState* level = CurrentLevel();
    const engine::Template* animal = level && level->Animal ? &level->Animal : nullptr;
    if (level && !animal) engine::LogError("Level " + std::to_string(level_) + " has no animal");
    const int points = static_cast<int>(AnimalSpawnpoint.size());
    int spawned = 0;
    while (level && animal && spawned < level->TotalKillingAnimals) {
        // Every point taken: drawing again could never succeed. The hunt goes on with the
        // animals that exist, so the target becomes what was spawned.
        if (static_cast<int>(usedNumbers.size()) >= points) {
            engine::LogError("Level " + std::to_string(level_) + " asks for " +
                             std::to_string(level->TotalKillingAnimals) + " animals but has " +
                             std::to_string(points) + " spawn points");
            Totalkill = static_cast<int>(usedNumbers.size());
            SetLabel(TotalAimal, "/" + std::to_string(Totalkill));
            break;
        }
        // Draws until the index is unused. With 3 points and 0 and 2 taken, it repeats until 1
        // comes up. The check above guarantees a free index, so it must stay ahead of this loop.
        do {
            randomposition = runtime().random().Range(0, points);
        } while (std::find(usedNumbers.begin(), usedNumbers.end(), randomposition) !=
                 usedNumbers.end());
        // Recorded before the point is looked up, so an index whose object is gone still counts as
        // taken and is not drawn again.
        usedNumbers.push_back(randomposition);
        if (const engine::Object* point = AnimalSpawnpoint[randomposition].Get()) {
            animal->Instantiate(object().scene(), point->worldPosition(), point->worldRotation());
        } else {
            engine::LogError("Animal spawn point " + std::to_string(randomposition) +
                             " is gone; the animal appears at the origin");
            animal->Instantiate(object().scene(), {}, {});
        }
        ++spawned;
    }
    SetShown(InstructionPanel, false);
}

void GameManage::LevelComplete() {
    SetShown(FpsCanvas, false);
    SetShown(TouchCanvas, false);
    StartRoutine(Completion());
}

void GameManage::LevelFail() {
    SetShown(TouchCanvas, false);
    SetShown(Panel, false);
    StartRoutine(Failure());
}

// The banner shows 2 scaled seconds after the call and the panel 3 seconds later, 5 in all.
engine::Routine GameManage::Completion() {
    co_await engine::WaitScaledSeconds{kCompleteBannerDelay};
    SetShown(bodyShotImage, false);
    SetShown(HeadShotImage, false);
    SetShown(Panel, false);
    SetShown(LevelCompleteText, true);
    co_await engine::WaitScaledSeconds{kCompletePanelDelay};
    // Freezing must follow the last wait, because a scaled wait begun at time scale 0 would not
    // end.
    runtime().time().SetTimeScale(0);
    SetShown(CompletePanel, true);
    SetShown(LevelCompleteText, false);

    auto& store = runtime().preferences();
    progress::OpenNextLevel(store);
    const LevelState* level = CurrentLevel();
    const int reward = level ? level->LevelScore : 0;
    SetLabel(Levelreward, std::to_string(reward));
    progress::PayLevelReward(store, reward);
    // Read back after the payment, so the balance shown includes this reward.
    SetLabel(TotalScore, std::to_string(store.GetInt(progress::kTotalScore)));
    SendEvent(LevelEventName("Completed"));
}

engine::Routine GameManage::Failure() {
    // The world keeps running behind the failure panel.
    co_await engine::WaitScaledSeconds{kFailPanelDelay};
    SetShown(FpsCanvas, false);
    SetShown(FailPanel, true);
    SendEvent(LevelEventName("Fail"));
}

// Hides both banners, so the caller need not say which one the shot had shown.
engine::Routine GameManage::ShottextOff() {
    co_await engine::WaitScaledSeconds{kShotBannerSeconds};
    SetShown(bodyShotImage, false);
    SetShown(HeadShotImage, false);
}

void GameManage::OffShotText() {
    StartRoutine(ShottextOff());
}

void GameManage::Pause() {
    runtime().time().SetTimeScale(0);
    SetShown(FpsCanvas, false);
    SetShown(PausePanel, true);
}

// Sets the scale to 1 rather than to a remembered value, so any other speed set before the pause
// is not restored.
void GameManage::resume() {
    runtime().time().SetTimeScale(1);
    SetShown(FpsCanvas, true);
    SetShown(PausePanel, false);
}

void GameManage::restart() {
    LoadThroughPanel(LoadingPanel.Get(), kGamePlayScene);
}
void GameManage::Home() {
    LoadThroughPanel(LoadingPanel.Get(), kMainMenuScene);
}
void GameManage::NextLevel() {
    LoadThroughPanel(LoadingPanel.Get(), kLevelSelectionScene);
}
// Immediate, unlike the ways through the loading panel. The button sits on the pause panel,
// where the time scale is 0: a hunt loaded frozen would count its kills but never complete, as
// its completion waits on scaled time, so the world runs again as after the loading panel.
void GameManage::Resst() {
    runtime().time().SetTimeScale(1);
    LoadSceneNow(kGamePlayScene);
}

}  // namespace game
