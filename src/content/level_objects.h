#pragma once
// A level's generated decoration in the hunt: the scene carries a "LevelObjects" object with the
// generator (world/level_objects_handler.h) and this starter, which, when the scene wakes, reads
// the level's decoration table (content/level_decoration.h), sets each object on the ground,
// generates them switched on, and then, when the table asks for it, starts the appearance
// manager over them with the player and lets it go once round its list at once, so that the hunt
// opens with what is far already off.

#include <cstddef>

#include "platform/engine.h"

namespace content {

class LevelObjectsStart : public engine::Component {
  public:
    std::size_t level = 0;  // from 0
    engine::Ref<engine::TerrainCollider> ground;
    engine::Ref<engine::Object> player;

  protected:
    void OnCreated() override;
};

// Adds the generator and its starter for `level` to the scene.
void AddLevelObjects(engine::Scene& scene, std::size_t level,
                     engine::Ref<engine::TerrainCollider> ground,
                     engine::Ref<engine::Object> player);

}  // namespace content
