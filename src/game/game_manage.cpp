#include "game/game_manage.h"

#include "game/saved_progress.h"
#include "game/scene_flow.h"

namespace game {

void GameManage::OnFirstFrame() {
    if (auto* label = TotalScore.Get()) {
        label->SetText(std::to_string(runtime().preferences().GetInt(progress::kTotalScore)));
    }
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
// Immediate: a frozen hunt stays frozen, unlike the ways through the loading panel.
void GameManage::Resst() {
    LoadSceneNow(kGamePlayScene);
}

}  // namespace game
