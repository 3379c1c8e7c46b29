#include "kits/common/ground.h"

namespace kits {

namespace {

// Every walker and animal asks every frame; the scene search runs only when the terrain last
// found has gone or been switched off.
engine::PerRun<engine::Ref<engine::TerrainCollider>> gTerrain;

engine::TerrainCollider* Terrain(engine::Runtime& runtime) {
    auto& cached = gTerrain.get();
    engine::TerrainCollider* terrain = cached.Get();
    if (terrain && terrain->IsActiveAndEnabled()) return terrain;
    terrain = runtime.FindObjectOfType<engine::TerrainCollider>(
        [](const engine::TerrainCollider& candidate) { return candidate.enabled(); });
    cached = terrain ? terrain->ref<engine::TerrainCollider>() : nullptr;
    return terrain;
}

}  // namespace

float GroundHeight(engine::Runtime& runtime, float x, float z) {
    engine::TerrainCollider* terrain = Terrain(runtime);
    return terrain ? terrain->SampleHeight(x, z) : 0.0f;
}

}  // namespace kits
