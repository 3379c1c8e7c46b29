#include "game/level_selection.h"

#include <algorithm>
#include <string>

#include "analytics/analytics_manager.h"
#include "device/scroll_rect_extensions.h"
#include "game/saved_progress.h"
#include "game/scene_flow.h"

namespace game {

void LevelSelection::OnFirstFrame() {
    auto& store = runtime().preferences();
    // Stored values are not validated: a range past the last button opens every button and
    // nothing more.
    const int lastOpen =
        std::min(store.GetInt(progress::kCompletedLevel), static_cast<int>(Levels.size()) - 1);
    for (int i = 0; i <= lastOpen; ++i) OpenLevel(i);
    // The level to play next in the middle of the view, when the levels are more than it shows.
    engine::ScrollView* scroll = LevelScroll.Get();
    engine::Object* current = lastOpen >= 0 ? Levels[lastOpen].Get() : nullptr;
    if (scroll != nullptr && current != nullptr) {
        Halvane::Extentions::ScrollRectExtensions::ScrollToCenter(
            *scroll, current->GetComponent<engine::RectTransform>(), engine::Axis::Vertical);
    }
    if (auto* label = TotalScore.Get()) {
        label->SetText(std::to_string(store.GetInt(progress::kTotalScore)));
    }
    progress::ApplyAudioSettings(store, Music.Get(), Sound.Get(), progress::kMenuMusicFactor);
}

void LevelSelection::OpenLevel(int index) {
    engine::Object* level = Levels[index].Get();
    if (!level) {
        engine::LogError("Level button " + std::to_string(index) + " is missing");
        return;
    }
    const auto& children = level->children();
    if (static_cast<int>(children.size()) > kLockChild) {
        children[kLockChild]->SetActive(false);
    } else {
        engine::LogError("Level button '" + level->name() + "' has no lock overlay");
    }
    if (auto* button = level->GetComponent<engine::Button>()) {
        button->SetEnabled(true);
    } else {
        engine::LogError("Level button '" + level->name() + "' has no button");
    }
}

void LevelSelection::LevelSelect(int num) {
    auto& store = runtime().preferences();
    store.SetInt(progress::kSelectedLevel, num);
    if (auto* panel = LevelSelectionPanel.Get()) panel->SetActive(false);
    // The panel's next scene is authored as the hunt.
    LoadThroughPanel(LoadingPanel.Get(), std::nullopt);
    // Read back from the store, as the event names the level the hunt will build. The digit 1
    // is appended, not added: level 9 sends "Level 91 Select".
    Halvane::Analytics::AnalyticsManager::Instance()->SendEvent(
        "Level " + std::to_string(store.GetInt(progress::kSelectedLevel)) + "1 Select");
}

void LevelSelection::Back() {
    LoadSceneNow(kGunSelectionScene);
}

}  // namespace game
