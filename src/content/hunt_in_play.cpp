#include "content/hunt_in_play.h"

#include "engine/ui/pointer.h"
#include "game/game_manage.h"
#include "game/scene_flow.h"
#include "platform/engine.h"

namespace content {

namespace {

// Whether a panel with buttons lies over the pixel: the topmost graphic there, or an object
// above it short of the canvas itself, holds an active button that can be pressed.
bool PanelWithButtonsAt(engine::Runtime& runtime, engine::Vector2 pixel) {
    engine::Graphic* graphic = engine::FindGraphicAt(runtime, pixel);
    if (!graphic) return false;
    for (engine::Object* object = &graphic->object(); object; object = object->parent()) {
        if (const auto* canvas = object->GetComponent<engine::Canvas>();
            canvas && canvas->isRootCanvas()) {
            break;
        }
        for (engine::Button* button : object->GetComponentsInChildren<engine::Button>()) {
            if (button->usable()) return true;
        }
    }
    return false;
}

}  // namespace

bool HuntIsBeingPlayed(engine::Runtime& runtime) {
    const engine::Scene* scene = runtime.activeScene();
    if (!scene || scene->name() != game::kGamePlayScene) return false;
    // The hunt's manager goes live in the scene's first frame, which is also when it opens the
    // instructions; before that nothing is being played yet.
    const game::GameManage* hunt = game::GameManage::GamePlay.Get();
    if (!hunt || &hunt->object().scene() != scene) return false;
    // Leaving through the loading panel: the hunt is over, though nothing can be clicked.
    if (const engine::Object* loading = hunt->LoadingPanel.Get();
        loading && loading->activeInHierarchy()) {
        return false;
    }
    const auto& application = runtime.application();
    const engine::Vector2 centre{static_cast<float>(application.screenWidth()) / 2,
                                 static_cast<float>(application.screenHeight()) / 2};
    return !PanelWithButtonsAt(runtime, centre);
}

}  // namespace content
