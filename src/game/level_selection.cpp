#include "game/level_selection.h"

#include "game/saved_progress.h"
#include "game/scene_flow.h"

namespace game {

void LevelSelection::OnFirstFrame() {
    if (auto* label = TotalScore.Get()) {
        label->SetText(std::to_string(runtime().preferences().GetInt(progress::kTotalScore)));
    }
}

void LevelSelection::LevelSelect(int num) {
    runtime().preferences().SetInt(progress::kSelectedLevel, num);
    if (auto* panel = LevelSelectionPanel.Get()) panel->SetActive(false);
    LoadThroughPanel(LoadingPanel.Get(), std::nullopt);
}

void LevelSelection::Back() {
    LoadSceneNow(kGunSelectionScene);
}

}  // namespace game
