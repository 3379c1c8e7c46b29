#include "content/scenes.h"

#include "content/scene_builders.h"
#include "game/scene_flow.h"
#include "platform/engine.h"

namespace content {

void RegisterScenes(engine::SceneRegistry& registry) {
    registry.Register(kFirstScene, BuildBoot);
    registry.Register(game::kMainMenuScene, BuildMainMenu);
    registry.Register(game::kGunSelectionScene, BuildGunSelection);
    registry.Register(game::kLevelSelectionScene, BuildLevelSelection);
    registry.Register(game::kGamePlayScene, BuildGamePlay);
    // The one mini-game of this build; the controller skips the others it may pick.
    registry.Register("LuckyWheel", BuildLuckyWheel);
}

bool IsWayBack(std::string_view operation) {
    // The screens' back buttons, the settings panel's, the exit question's "no", the pause
    // panel's resume and the gun screen's message boxes ("Close" + the box's name).
    for (std::string_view way : {"Back", "SettingBack", "No", "resume"}) {
        if (operation == way) return true;
    }
    return operation.starts_with("Close");
}

}  // namespace content
