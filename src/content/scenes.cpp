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
}

}  // namespace content
