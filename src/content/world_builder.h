#pragma once
// The hunting ground, from assets/world.json: a height-field terrain with gentle hills, trees and
// rocks, the animals' spawn points and the player's start points. Start points stand under a
// group at the origin, so that their local placement (which the hunt uses) is their place in the
// world.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "content/table_fields.h"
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

// ---- The table's numbers and caps: whatever the table says, the ground builds in bounded time
// and memory. Places are metres from the middle of the world, yaws degrees.
inline constexpr float kMaxWorldCoordinate = 10000;
inline constexpr float kMaxWorldSize = 2000;
// Terrain cells, (width / cellSize) × (depth / cellSize): every hill is summed at every sample.
inline constexpr int kMaxTerrainCells = 65536;
inline constexpr std::size_t kMaxHills = 64;
inline constexpr std::size_t kMaxPlayerStarts = 16;
inline constexpr std::size_t kMaxSpawnPoints = 64;
inline constexpr std::size_t kMaxDecorations = 1000;

// Of "terrain" and of "audio".
inline constexpr table::Field<WorldTable> kTerrainFields[] = {
    {"origin", &WorldTable::originX, &WorldTable::originZ, -kMaxWorldCoordinate,
     kMaxWorldCoordinate},
    {"size", &WorldTable::width, &WorldTable::depth, 1, kMaxWorldSize},
    {"cellSize", &WorldTable::cellSize, 0.5f, 50},
    {"color", &WorldTable::groundColor},
};
inline constexpr table::Field<WorldTable> kWorldAudioFields[] = {
    {"musicVolume", &WorldTable::musicVolume, 0, 1},
    {"soundVolume", &WorldTable::soundVolume, 0, 1},
};
// Of each of "hills", "playerStarts" and "spawnPoints", and "decorations".
inline constexpr table::Field<HillEntry> kHillFields[] = {
    {"at", &HillEntry::x, &HillEntry::z, -kMaxWorldCoordinate, kMaxWorldCoordinate},
    {"radius", &HillEntry::radius, 1, 1000},
    {"height", &HillEntry::height, -50, 50},
};
inline constexpr table::Field<PointEntry> kPointFields[] = {
    {"at", &PointEntry::x, &PointEntry::z, -kMaxWorldCoordinate, kMaxWorldCoordinate},
    {"yaw", &PointEntry::yaw, -360, 360},
};
inline constexpr table::Field<DecorationEntry> kDecorationFields[] = {
    {"at", &DecorationEntry::x, &DecorationEntry::z, -kMaxWorldCoordinate, kMaxWorldCoordinate},
    {"yaw", &DecorationEntry::yaw, -360, 360},
    {"scale", &DecorationEntry::scale, 0.1f, 10},
};

// The terrain's cells each way, as MakeHeightGrid lays them out.
int TerrainColumns(const WorldTable& world);
int TerrainRows(const WorldTable& world);

// The table from the text of world.json, or one line naming the file and what is wrong with it
// (a number out of its range, a list over its cap, a terrain of more than kMaxTerrainCells cells
// or of fewer than 2 each way). Missing start or spawn points are reported and replaced by a
// built-in ring, so that a table without them still gives a playable ground.
engine::Result<WorldTable> ReadWorldTable(std::string_view text);
// The table, or for a refused one the built-in ground.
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
