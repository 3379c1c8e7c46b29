/*
 * Turns the text of world.json into a checked WorldTable and then into scene objects. Reading
 * stops at the first invalid part and hands back its message, while empty lists of start or spawn
 * points are filled with rings around the middle. Building goes in a fixed order: the height grid
 * comes first, then the terrain made from it, and then the decorations and points, whose heights
 * are sampled from that terrain. A requested stop is looked for between these steps, so a caller
 * can get back a partly filled BuiltWorld.
 */
#include "content/world_builder.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/decoration_kinds.h"
#include "content/json_table.h"

namespace content {

namespace {

using engine::Vector3;

// The entries of the list `key`, each read with `fields`.
template <class Entry, std::size_t N>
engine::Result<std::vector<Entry>> ReadEntries(const nlohmann::json& json, const char* key,
                                               std::size_t cap, const char* entryKind,
                                               const table::Field<Entry> (&fields)[N]) {
    const auto rows = table::List(json, key, cap, "world.json");
    if (!rows) return engine::Failure{rows.error()};
    std::vector<Entry> entries;
    for (const auto& row : **rows) {
        // A fresh entry for each row, so a field the row leaves out cannot carry over from the row
        // before.
        Entry entry;
        // Every earlier row was kept, as a bad one ends the read, so entries.size() is this row's
        // index, counted from 0.
        const std::string where =
            "world.json: " + table::Entry(entryKind, entries.size(), row, "kind");
        if (auto read = table::ReadFields(row, fields, entry, where); !read) {
            return engine::Failure{read.error()};
        }
        // Decided at compile time: for an entry type without a `kind` member the call is dropped,
        // so one reader serves all the lists.
        if constexpr (requires { entry.kind; }) table::GetText(row, "kind", entry.kind);
        entries.push_back(entry);
    }
    return entries;
}

// Points on a ring around the middle, facing it, their yaws from 0 to 360 as a table gives them.
std::vector<PointEntry> Ring(int count, float radius) {
    std::vector<PointEntry> points;
    for (int i = 0; i < count; ++i) {
        // Ring(3, 6) gives the angles 0, 120 and 240. The first point is (0, 6) with yaw 180,
        // looking back at the middle; the third has yaw 240 + 180 = 420, which fmod brings to 60.
        const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(count);
        points.push_back({radius * std::sin(angle * engine::kDegreesToRadians),
                          radius * std::cos(angle * engine::kDegreesToRadians),
                          std::fmod(angle + 180.0f, 360.0f)});
    }
    return points;
}

engine::Object& AddPoint(engine::Object& group, const std::string& name, const PointEntry& point,
                         float height) {
    engine::Object& object = group.CreateChild(name);
    object.transform().localPosition = {point.x, height, point.z};
    object.transform().localRotation = engine::Quaternion::FromEuler(0, point.yaw, 0);
    return object;
}

}  // namespace

// Cells along x, rounded to the nearest whole number: a width of 100 with cells of 3 gives 33, so
// the ground is really 99 wide. `cellSize` must not be zero.
int TerrainColumns(const WorldTable& world) {
    return static_cast<int>(std::lround(world.width / world.cellSize));
}

int TerrainRows(const WorldTable& world) {
    return static_cast<int>(std::lround(world.depth / world.cellSize));
}

engine::Result<WorldTable> ReadWorldTable(std::string_view text) {
    const auto json = table::Parse(text, "world.json");
    if (!json) return engine::Failure{json.error()};
    WorldTable world;
    // Stands in for an absent section, so that a missing "terrain" or "audio" goes through the
    // same reading calls as a present one.
    static const nlohmann::json kNone;
    const nlohmann::json* terrain = table::Find(*json, "terrain");
    if (auto read = table::ReadFields(terrain ? *terrain : kNone, kTerrainFields, world,
                                      "world.json: terrain");
        !read) {
        return engine::Failure{read.error()};
    }
    // The sizes are capped one by one, so the cells can be counted without overflow.
    const int columns = TerrainColumns(world);
    const int rows = TerrainRows(world);
    const std::string cells = std::to_string(columns) + " by " + std::to_string(rows);
    // Judged after rounding: a width of 10 with cells of 8 is 1.25, which rounds to 1 and is
    // refused.
    if (columns < 2 || rows < 2) {
        return engine::Failure{
            "world.json: terrain: \"size\" and \"cellSize\" must make at least 2 cells each "
            "way, not " +
            cells};
    }
    // The cap counts cells; the grid holds one more height than that each way.
    if (columns * rows > kMaxTerrainCells) {
        return engine::Failure{"world.json: terrain: \"size\" and \"cellSize\" must make at most " +
                               std::to_string(kMaxTerrainCells) + " cells, not " + cells};
    }
    auto hills = ReadEntries(*json, "hills", kMaxHills, "hill", kHillFields);
    if (!hills) return engine::Failure{hills.error()};
    world.hills = std::move(*hills);
    auto starts =
        ReadEntries(*json, "playerStarts", kMaxPlayerStarts, "player start", kPointFields);
    if (!starts) return engine::Failure{starts.error()};
    world.playerStarts = std::move(*starts);
    auto spawns = ReadEntries(*json, "spawnPoints", kMaxSpawnPoints, "spawn point", kPointFields);
    if (!spawns) return engine::Failure{spawns.error()};
    world.spawnPoints = std::move(*spawns);
    // With this check and the next, a table returned without a failure has at least one start
    // point and one spawn point.
    if (world.playerStarts.empty()) {
        engine::LogError("The world table has no player start points; built-in ones are used");
        world.playerStarts = Ring(3, 6);
    }
    if (world.spawnPoints.empty()) {
        engine::LogError("The world table has no animal spawn points; built-in ones are used");
        world.spawnPoints = Ring(12, 45);
    }
    auto decorations =
        ReadEntries(*json, "decorations", kMaxDecorations, "decoration", kDecorationFields);
    if (!decorations) return engine::Failure{decorations.error()};
    world.decorations = std::move(*decorations);
    const nlohmann::json* audio = table::Find(*json, "audio");
    const nlohmann::json& sounds = audio ? *audio : kNone;
    table::GetText(sounds, "music", world.musicClip);
    table::GetText(sounds, "sound", world.soundClip);
    table::GetText(sounds, "goodShot", world.goodShotClip);
    if (auto read = table::ReadFields(sounds, kWorldAudioFields, world, "world.json: audio");
        !read) {
        return engine::Failure{read.error()};
    }
    return world;
}

WorldTable LoadWorldTable() {
    // This table does not pass through ReadWorldTable, so its rings must be filled in here. There
    // are no hills in it unless WorldTable itself starts with some.
    WorldTable ground;
    ground.playerStarts = Ring(3, 6);
    ground.spawnPoints = Ring(12, 45);
    return table::Load("world.json", ReadWorldTable, "the hunt is on a built-in ground",
                       std::move(ground));
}

engine::HeightGrid MakeHeightGrid(const WorldTable& world,
                                  const std::function<bool()>& stopRequested) {
    // Heights belong to the corners of cells, one more than the cells each way: 2 cells need 3
    // heights.
    const int columns = TerrainColumns(world) + 1;
    const int rows = TerrainRows(world) + 1;
    engine::HeightGrid grid = engine::HeightGrid::Flat(columns, rows, world.cellSize);
    for (int row = 0; row < rows; ++row) {
        // Looked at once per row. The rows left over stay as Flat made them, so after a stop the
        // caller must not use the grid. An empty function means the grid is always finished.
        if (stopRequested && stopRequested()) break;
        for (int column = 0; column < columns; ++column) {
            const float x = world.originX + static_cast<float>(column) * world.cellSize;
            const float z = world.originZ + static_cast<float>(row) * world.cellSize;
            float height = 0;
            // A raised cosine per hill: round on top, meeting the flat ground without a crease.
            for (const HillEntry& hill : world.hills) {
                const float d = std::hypot(x - hill.x, z - hill.z);
                if (d < hill.radius) {
                    // For height 4 and radius 10 this adds 4 at the middle, 2 at distance 5 and
                    // nearly 0 at the rim. Overlapping hills add up. A radius of 0 never passes
                    // the test above, so it is never divided by.
                    height += hill.height * 0.5f * (1 + std::cos(engine::kPi * d / hill.radius));
                }
            }
            // Stored row by row: with 5 columns, row 2 and column 3 land at index 13.
            grid.heights[static_cast<std::size_t>(row * columns + column)] = height;
        }
    }
    return grid;
}

BuiltWorld BuildWorld(engine::Scene& scene, const WorldTable& world) {
    BuiltWorld built;
    engine::Object& root = scene.CreateObject("World");
    // A stop asked for ends the build between its steps; the engine then drops the scene.
    const auto stopped = [&scene] { return scene.runtime().application().StopRequested(); };

    auto grid = std::make_shared<const engine::HeightGrid>(MakeHeightGrid(world, stopped));
    // The grid may have been cut short, so nothing is built on it.
    if (stopped()) return built;
    engine::Object& ground = root.CreateChild("Terrain");
    // The grid knows nothing of the origin that MakeHeightGrid added to each sample, so the object
    // carries the same shift; otherwise the hills would lie away from their places in the table.
    ground.transform().localPosition = {world.originX, 0, world.originZ};
    auto& terrain = ground.AddComponent<engine::TerrainCollider>();
    // The collider and the mesh come from the same grid, so what is seen and what is hit agree.
    terrain.SetGrid(grid);
    ground.AddComponent<engine::MeshRenderer>(engine::Mesh::HeightField(*grid),
                                              engine::Material{world.groundColor, {}, {}});
    built.terrain = terrain.ref<engine::TerrainCollider>();
    auto heightAt = [&](float x, float z) { return terrain.SampleHeight(x, z); };

    engine::Object& decorations = root.CreateChild("Decorations");
    DecorationKinds kinds(DecorationKinds::Marker::None);
    for (const DecorationEntry& entry : world.decorations) {
        if (stopped()) return built;
        const engine::Template* kind = kinds.Find(entry.kind);
        // An unknown kind costs only its own decoration; the rest are still placed.
        if (!kind) {
            engine::LogError("The world table names no decoration kind '" + entry.kind + "'");
            continue;
        }
        engine::Object* placed =
            kind->Instantiate(decorations, {entry.x, heightAt(entry.x, entry.z), entry.z},
                              engine::Quaternion::FromEuler(0, entry.yaw, 0));
        if (placed) placed->transform().localScale = Vector3::One() * entry.scale;
    }

    // The last look for a stop: both point lists come back filled, or both come back empty.
    if (stopped()) return built;
    engine::Object& spawns = root.CreateChild("AnimalSpawnpoints");
    // The order of the table is kept, so built.spawnPoints[i] and the number in the object's name
    // both refer to entry i.
    for (std::size_t i = 0; i < world.spawnPoints.size(); ++i) {
        const PointEntry& p = world.spawnPoints[i];
        built.spawnPoints.push_back(
            AddPoint(spawns, "Spawnpoint " + std::to_string(i), p, heightAt(p.x, p.z)).ref());
    }
    // At the origin, unrotated: the hunt places the player at a start point's local placement.
    engine::Object& starts = scene.CreateObject("PlayerPos");
    for (std::size_t i = 0; i < world.playerStarts.size(); ++i) {
        const PointEntry& p = world.playerStarts[i];
        built.playerStarts.push_back(
            AddPoint(starts, "PlayerPos " + std::to_string(i), p, heightAt(p.x, p.z)).ref());
    }
    return built;
}

}  // namespace content
