#pragma once
// A level's generated decoration in the hunt: the level template carries a "LevelObjects" object
// with the generator (world/level_objects_handler.h) and this starter, which, when the level is
// made (never for the template's inert prototype), reads the level's decoration table
// (content/level_decoration.h), sets each object on the ground, generates them switched on, and
// then, when the table asks for it, starts the appearance manager over them with the player.

#include <cstddef>

#include "platform/engine.h"

namespace content {

class LevelObjectsStart : public engine::Component {
  public:
    std::size_t level = 0;  // from 0
    engine::Ref<engine::TerrainCollider> ground;

  protected:
    void OnCreated() override;
};

// Adds the generator and its starter to a level template's root.
void AddLevelObjects(engine::Object& levelRoot, std::size_t level,
                     engine::Ref<engine::TerrainCollider> ground);

}  // namespace content
