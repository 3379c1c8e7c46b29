// The gameplay screen as the menu flow needs it: its coin label and the buttons that lead on or
// back. The gun and level screens have files of their own.

#include "content/loading_panel.h"
#include "content/scene_builders.h"
#include "content/ui_kit.h"
#include "game/game_manage.h"
#include "game/scene_flow.h"

namespace content {

namespace {

engine::Ref<engine::Text> AddCoinLabel(engine::Object& parent) {
    AddImage(parent, "Coin", {{470, 310}, {48, 48}}, {0.95f, 0.78f, 0.2f, 1}, "coin");
    return AddLabel(parent, "TotalScore", "0", {{570, 310}, {160, 60}}, 40).ref<engine::Text>();
}

}  // namespace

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
