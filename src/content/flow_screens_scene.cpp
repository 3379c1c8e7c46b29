// The gun, level and gameplay screens as the menu flow needs them: their coin label and the
// buttons that lead on or back.

#include "content/assets.h"
#include "content/loading_panel.h"
#include "content/scene_builders.h"
#include "content/ui_kit.h"
#include "game/game_manage.h"
#include "game/gun_selection.h"
#include "game/level_selection.h"
#include "game/scene_flow.h"

namespace content {

namespace {

engine::Ref<engine::Text> AddCoinLabel(engine::Object& parent) {
    AddImage(parent, "Coin", {{470, 310}, {48, 48}}, {0.95f, 0.78f, 0.2f, 1}, "coin");
    return AddLabel(parent, "TotalScore", "0", {{570, 310}, {160, 60}}, 40).ref<engine::Text>();
}

}  // namespace

void BuildGunSelection(engine::Scene& scene) {
    engine::Object& canvas = AddCanvas(scene, "Canvas");
    AddFullPanel(canvas, "Backdrop", palette::kBackdrop);
    auto& screen = canvas.AddComponent<game::GunSelection>();
    AddLabel(canvas, "Title", "CHOOSE YOUR GUN", {{0, 250}, {900, 100}}, 64);
    screen.TotalScore = AddCoinLabel(canvas);
    AddButton(canvas, "Back", "BACK", {{-470, -300}, {240, 80}},
              Call(screen, &game::GunSelection::Back));
    AddButton(canvas, "Next", "NEXT", {{470, -300}, {240, 80}},
              Call(screen, &game::GunSelection::Next));
}

void BuildLevelSelection(engine::Scene& scene) {
    const auto levels = LoadLevelTable();
    engine::Object& canvas = AddCanvas(scene, "Canvas");
    AddFullPanel(canvas, "Backdrop", palette::kBackdrop);
    auto& screen = canvas.AddComponent<game::LevelSelection>();
    screen.TotalScore = AddCoinLabel(canvas);

    engine::Object& panel = AddFullPanel(canvas, "LevelSelectionPanel", {0, 0, 0, 0});
    AddLabel(panel, "Title", "CHOOSE A LEVEL", {{0, 250}, {900, 100}}, 64);
    constexpr int kColumns = 5;
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        const float x = -440.0f + 220.0f * static_cast<float>(i % kColumns);
        const float y = 90.0f - 170.0f * static_cast<float>(i / kColumns);
        AddButton(panel, "LevelSelect", std::to_string(i + 1), {{x, y}, {160, 130}},
                  Call(screen, &game::LevelSelection::LevelSelect, i));
    }
    AddButton(panel, "Back", "BACK", {{-470, -300}, {240, 80}},
              Call(screen, &game::LevelSelection::Back));
    screen.LevelSelectionPanel = panel.ref();
    screen.LoadingPanel = AddLoadingPanel(canvas, game::kGamePlayScene, false).object().ref();
}

void BuildGamePlay(engine::Scene& scene) {
    engine::Object& canvas = AddCanvas(scene, "Canvas");
    AddFullPanel(canvas, "Backdrop", palette::kBackdrop);
    auto& screen = canvas.AddComponent<game::GameManage>();
    AddLabel(canvas, "Title", "THE HUNT", {{0, 250}, {900, 100}}, 64);
    screen.TotalScore = AddCoinLabel(canvas);
    AddButton(canvas, "restart", "RESTART", {{-300, -60}, {260, 90}},
              Call(screen, &game::GameManage::restart));
    AddButton(canvas, "Resst", "RESET", {{0, -60}, {260, 90}},
              Call(screen, &game::GameManage::Resst));
    AddButton(canvas, "NextLevel", "NEXT", {{300, -60}, {260, 90}},
              Call(screen, &game::GameManage::NextLevel));
    AddButton(canvas, "Home", "HOME", {{-470, -300}, {240, 80}},
              Call(screen, &game::GameManage::Home));
    screen.LoadingPanel = AddLoadingPanel(canvas, game::kGamePlayScene, false).object().ref();
}

}  // namespace content
