#include "game/gun_selection.h"

#include "game/saved_progress.h"
#include "game/scene_flow.h"

namespace game {

namespace {
engine::PerRun<int> gCheckGun{0};
}

int GunSelection::CheckGun() {
    return gCheckGun.get();
}
void GunSelection::SetCheckGun(int gun) {
    gCheckGun = gun;
}

void GunSelection::OnFirstFrame() {
    auto& store = runtime().preferences();
    progress::OwnFirstGun(store);
    if (auto* label = TotalScore.Get()) {
        label->SetText(std::to_string(store.GetInt(progress::kTotalScore)));
    }
}

void GunSelection::Next() {
    SetCheckGun(counter);
    LoadSceneNow(kLevelSelectionScene);
}

void GunSelection::Back() {
    LoadSceneNow(kMainMenuScene);
}

}  // namespace game
