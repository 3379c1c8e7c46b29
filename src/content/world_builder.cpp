#include "content/world_builder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "content/json_table.h"

namespace content {

namespace {

using engine::Vector3;

PointEntry ReadPoint(const nlohmann::json& row) {
    PointEntry point;
    table::GetPoint2(row, "at", point.x, point.z);
    table::Get(row, "yaw", point.yaw);
    return point;
}

std::vector<PointEntry> ReadPoints(const nlohmann::json& json, const char* key) {
    std::vector<PointEntry> points;
    if (json.is_object() && json.contains(key) && json[key].is_array()) {
        for (const auto& row : json[key]) points.push_back(ReadPoint(row));
    }
    return points;
}

// Points on a ring around the middle, facing it.
std::vector<PointEntry> Ring(int count, float radius) {
    std::vector<PointEntry> points;
    for (int i = 0; i < count; ++i) {
        const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(count);
        points.push_back({radius * std::sin(angle * engine::kDegreesToRadians),
                          radius * std::cos(angle * engine::kDegreesToRadians), angle + 180.0f});
    }
    return points;
}

engine::Material Look(engine::Color color) {
    return engine::Material{color, {}, {}};
}

// The decoration kinds: built from primitives, their meshes made once per scene.
class Decorations {
  public:
    Decorations()
        : trunk_(engine::Mesh::Cylinder(0.25f, 3.0f, 10)),
          needles_(engine::Mesh::Cone(1.6f, 3.2f, 12)),
          crown_(engine::Mesh::Sphere(2.0f, 14, 8)),
          rock_(engine::Mesh::Sphere(0.9f, 10, 6)),
          boulder_(engine::Mesh::Box({2.2f, 1.6f, 1.8f})),
          bush_(engine::Mesh::Sphere(0.8f, 10, 6)) {}

    const engine::Template* Find(const std::string& kind) {
        if (templates_.empty()) Make();
        auto found = templates_.find(kind);
        return found == templates_.end() ? nullptr : &found->second;
    }

  private:
    void Make() {
        const engine::Color bark{0.36f, 0.25f, 0.16f, 1};
        templates_["pine"] = engine::Template("Pine", [this, bark](engine::Object& root) {
            Trunk(root, bark);
            Part(root, "Needles Low", needles_, {0, 4.0f, 0}, {1, 1, 1}, {0.16f, 0.36f, 0.18f, 1});
            Part(root, "Needles High", needles_, {0, 5.8f, 0}, {0.7f, 0.8f, 0.7f},
                 {0.18f, 0.4f, 0.2f, 1});
        });
        templates_["oak"] = engine::Template("Oak", [this, bark](engine::Object& root) {
            Trunk(root, bark);
            Part(root, "Crown", crown_, {0, 4.2f, 0}, {1.1f, 0.9f, 1.1f}, {0.24f, 0.45f, 0.2f, 1});
        });
        templates_["rock"] = engine::Template("Rock", [this](engine::Object& root) {
            Part(root, "Stone", rock_, {0, 0.3f, 0}, {1.2f, 0.7f, 1.0f}, {0.5f, 0.5f, 0.48f, 1});
            auto& hit = root.AddComponent<engine::SphereCollider>();
            hit.center = {0, 0.3f, 0};
            hit.radius = 0.75f;
        });
        templates_["boulder"] = engine::Template("Boulder", [this](engine::Object& root) {
            Part(root, "Stone", boulder_, {0, 0.7f, 0}, {1, 1, 1}, {0.45f, 0.44f, 0.42f, 1});
            auto& hit = root.AddComponent<engine::BoxCollider>();
            hit.center = {0, 0.7f, 0};
            hit.size = {2.2f, 1.6f, 1.8f};
        });
        templates_["bush"] = engine::Template("Bush", [this](engine::Object& root) {
            // Animals show through bushes: no collider, so the aim ray passes.
            Part(root, "Leaves", bush_, {0, 0.5f, 0}, {1.2f, 0.8f, 1.2f}, {0.2f, 0.42f, 0.16f, 1});
        });
    }

    void Trunk(engine::Object& root, engine::Color bark) {
        Part(root, "Trunk", trunk_, {0, 1.5f, 0}, {1, 1, 1}, bark);
        // Trees stop the aim ray: an animal behind a trunk can't be shot through it.
        auto& hit = root.AddComponent<engine::CapsuleCollider>();
        hit.center = {0, 1.5f, 0};
        hit.radius = 0.3f;
        hit.height = 3.0f;
    }

    static void Part(engine::Object& root, const std::string& name,
                     const std::shared_ptr<const engine::Mesh>& mesh, Vector3 at, Vector3 scale,
                     engine::Color color) {
        engine::Object& part = root.CreateChild(name);
        part.transform().localPosition = at;
        part.transform().localScale = scale;
        part.AddComponent<engine::MeshRenderer>(mesh, Look(color));
    }

    std::shared_ptr<const engine::Mesh> trunk_, needles_, crown_, rock_, boulder_, bush_;
    std::map<std::string, engine::Template> templates_;
};

engine::Object& AddPoint(engine::Object& group, const std::string& name, const PointEntry& point,
                         float height) {
    engine::Object& object = group.CreateChild(name);
    object.transform().localPosition = {point.x, height, point.z};
    object.transform().localRotation = engine::Quaternion::FromEuler(0, point.yaw, 0);
    return object;
}

}  // namespace

WorldTable LoadWorldTable() {
    WorldTable world;
    const auto json = table::Read("world.json");
    const auto terrain =
        json.is_object() && json.contains("terrain") ? json["terrain"] : nlohmann::json();
    table::GetPoint2(terrain, "origin", world.originX, world.originZ);
    table::GetPoint2(terrain, "size", world.width, world.depth);
    table::Get(terrain, "cellSize", world.cellSize);
    table::GetColor(terrain, "color", world.groundColor);
    // A grid must have two samples each way and stay small enough to build quickly.
    world.cellSize = std::clamp(world.cellSize, 0.5f, 50.0f);
    world.width = std::clamp(world.width, 2 * world.cellSize, 2000.0f);
    world.depth = std::clamp(world.depth, 2 * world.cellSize, 2000.0f);
    if (json.is_object() && json.contains("hills") && json["hills"].is_array()) {
        for (const auto& row : json["hills"]) {
            HillEntry hill;
            table::GetPoint2(row, "at", hill.x, hill.z);
            table::Get(row, "radius", hill.radius);
            table::Get(row, "height", hill.height);
            hill.radius = std::max(hill.radius, 1.0f);
            world.hills.push_back(hill);
        }
    }
    world.playerStarts = ReadPoints(json, "playerStarts");
    world.spawnPoints = ReadPoints(json, "spawnPoints");
    if (world.playerStarts.empty()) {
        engine::LogError("The world table has no player start points; built-in ones are used");
        world.playerStarts = Ring(3, 6);
    }
    if (world.spawnPoints.empty()) {
        engine::LogError("The world table has no animal spawn points; built-in ones are used");
        world.spawnPoints = Ring(12, 45);
    }
    if (json.is_object() && json.contains("decorations") && json["decorations"].is_array()) {
        for (const auto& row : json["decorations"]) {
            DecorationEntry decoration;
            table::Get(row, "kind", decoration.kind);
            table::GetPoint2(row, "at", decoration.x, decoration.z);
            table::Get(row, "yaw", decoration.yaw);
            table::Get(row, "scale", decoration.scale);
            decoration.scale = std::clamp(decoration.scale, 0.1f, 10.0f);
            world.decorations.push_back(decoration);
        }
    }
    const auto audio =
        json.is_object() && json.contains("audio") ? json["audio"] : nlohmann::json();
    table::Get(audio, "music", world.musicClip);
    table::Get(audio, "sound", world.soundClip);
    table::Get(audio, "goodShot", world.goodShotClip);
    table::Get(audio, "musicVolume", world.musicVolume);
    table::Get(audio, "soundVolume", world.soundVolume);
    return world;
}

engine::HeightGrid MakeHeightGrid(const WorldTable& world,
                                  const std::function<bool()>& stopRequested) {
    const int columns = static_cast<int>(std::lround(world.width / world.cellSize)) + 1;
    const int rows = static_cast<int>(std::lround(world.depth / world.cellSize)) + 1;
    engine::HeightGrid grid = engine::HeightGrid::Flat(columns, rows, world.cellSize);
    for (int row = 0; row < rows; ++row) {
        if (stopRequested && stopRequested()) break;
        for (int column = 0; column < columns; ++column) {
            const float x = world.originX + static_cast<float>(column) * world.cellSize;
            const float z = world.originZ + static_cast<float>(row) * world.cellSize;
            float height = 0;
            // A raised cosine per hill: round on top, meeting the flat ground without a crease.
            for (const HillEntry& hill : world.hills) {
                const float d = std::hypot(x - hill.x, z - hill.z);
                if (d < hill.radius) {
                    height += hill.height * 0.5f * (1 + std::cos(engine::kPi * d / hill.radius));
                }
            }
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
    if (stopped()) return built;
    engine::Object& ground = root.CreateChild("Terrain");
    ground.transform().localPosition = {world.originX, 0, world.originZ};
    auto& terrain = ground.AddComponent<engine::TerrainCollider>();
    terrain.SetGrid(grid);
    ground.AddComponent<engine::MeshRenderer>(engine::Mesh::HeightField(*grid),
                                              Look(world.groundColor));
    built.terrain = terrain.ref<engine::TerrainCollider>();
    auto heightAt = [&](float x, float z) { return terrain.SampleHeight(x, z); };

    engine::Object& decorations = root.CreateChild("Decorations");
    Decorations kinds;
    for (const DecorationEntry& entry : world.decorations) {
        if (stopped()) return built;
        const engine::Template* kind = kinds.Find(entry.kind);
        if (!kind) {
            engine::LogError("The world table names no decoration kind '" + entry.kind + "'");
            continue;
        }
        engine::Object* placed =
            kind->Instantiate(decorations, {entry.x, heightAt(entry.x, entry.z), entry.z},
                              engine::Quaternion::FromEuler(0, entry.yaw, 0));
        if (placed) placed->transform().localScale = Vector3::One() * entry.scale;
    }

    if (stopped()) return built;
    engine::Object& spawns = root.CreateChild("AnimalSpawnpoints");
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
