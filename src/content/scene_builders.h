#pragma once
// The scene builders, one per scene; scenes.cpp registers them.

namespace engine {
class Scene;
}

namespace content {

void BuildBoot(engine::Scene& scene);
void BuildMainMenu(engine::Scene& scene);
void BuildGunSelection(engine::Scene& scene);
void BuildLevelSelection(engine::Scene& scene);
void BuildGamePlay(engine::Scene& scene);
void BuildLuckyWheel(engine::Scene& scene);

}  // namespace content
