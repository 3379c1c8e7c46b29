#pragma once
// The hunting ground, from assets/world.json: a height-field terrain with gentle hills, trees and
// rocks, the animals' spawn points and the player's start points. Start points stand under a
// group at the origin, so that their local placement (which the hunt uses) is their place in the
// world.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace content {

struct HillEntry {
    float x = 0, z = 0;
    float radius = 30;  // metres from the top to where the ground is flat again
    float height = 4;
};

struct PointEntry {
    float x = 0, z = 0;
    float yaw = 0;  // degrees, 0 facing +z
};

struct DecorationEntry {
    std::string kind;  // "pine", "oak", "rock", "boulder" or "bush"
    float x = 0, z = 0;
    float yaw = 0;
    float scale = 1;
};

struct WorldTable {
    float originX = -120, originZ = -120;  // the terrain's first sample
    float width = 240, depth = 240;
    float cellSize = 4;
    engine::Color groundColor{0.33f, 0.5f, 0.24f, 1};
    std::vector<HillEntry> hills;
    std::vector<PointEntry> playerStarts;
    std::vector<PointEntry> spawnPoints;
    std::vector<DecorationEntry> decorations;
    std::string musicClip = "gameplay_music", soundClip = "forest_ambience";
    std::string goodShotClip = "good_shot";
    float musicVolume = 0.6f, soundVolume = 0.8f;  // the scene's built-in volumes
};

// The table; missing start or spawn points are reported and replaced by a built-in ring, so that
// a damaged table still gives a playable ground.
WorldTable LoadWorldTable();
// The terrain's heights: the hills summed over flat ground at height 0. A stop asked for ends the
// summing at a row's end, leaving the rows after it flat.
engine::HeightGrid MakeHeightGrid(const WorldTable& world,
                                  const std::function<bool()>& stopRequested = {});

struct BuiltWorld {
    engine::Ref<engine::TerrainCollider> terrain;
    std::vector<engine::Ref<engine::Object>> spawnPoints;   // in table order
    std::vector<engine::Ref<engine::Object>> playerStarts;  // in table order
};
// Stops between its steps (the terrain and its hills, each tree and rock, the points) once the
// application says a stop was asked for, and gives what it has built so far.
BuiltWorld BuildWorld(engine::Scene& scene, const WorldTable& world);

}  // namespace content
