// The engine's ray cast against twenty colliders placed as in a hunt, beside a plain loop over
// the same shapes kept in world space (plain_shapes.h). The colliders sit as the hunt's builders
// put them: trees, rocks and a boulder under the world's decorations, each turned and scaled, and
// two deer whose hit zones are capsules on the parts one level below the animal. Each iteration
// casts the aim rays of a look around from the player's eye; "items" counts them, "hits" those
// that hit.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/spatial/collider.h"
#include "engine/spatial/physics.h"
#include "plain_shapes.h"

namespace {

using engine::Vector3;

constexpr float kReach = 200;  // metres: further than any shot in a hunt
const Vector3 kEye{0, 1.6f, 0};

class HuntColliders {
  public:
    HuntColliders() : runtime_(clock_, Options()) {
        engine::Object& world = runtime_.CreateObject("World");
        engine::Object& decorations = world.CreateChild("Decorations");
        // Each decoration's shape on its own object, as the world's templates put them: a trunk's
        // capsule, a rock's ball, a boulder's box.
        enum class Kind { Tree, Rock, Boulder };
        const char* const kNames[] = {"Tree", "Rock", "Boulder"};
        struct Decoration {
            Kind kind;
            Vector3 at;
            float yaw, scale;
        };
        const std::array<Decoration, 8> placed{{{Kind::Tree, {-6, 0, 14}, 0, 0.9f},
                                                {Kind::Tree, {3, 0, 22}, 40, 1.0f},
                                                {Kind::Tree, {9, 0, 30}, 80, 1.1f},
                                                {Kind::Tree, {-2, 0, 40}, 120, 1.2f},
                                                {Kind::Rock, {-3, 0, 9}, 0, 0.8f},
                                                {Kind::Rock, {5, 0, 16}, 70, 1.0f},
                                                {Kind::Rock, {-9, 0, 26}, 140, 1.2f},
                                                {Kind::Boulder, {12, 0, 20}, 25, 1.1f}}};
        for (const Decoration& decoration : placed) {
            engine::Object& object =
                decorations.CreateChild(kNames[static_cast<int>(decoration.kind)]);
            object.transform().localPosition = decoration.at;
            object.transform().localRotation = engine::Quaternion::FromEuler(0, decoration.yaw, 0);
            object.transform().localScale = Vector3::One() * decoration.scale;
            if (decoration.kind == Kind::Tree) {
                auto& trunk = object.AddComponent<engine::CapsuleCollider>();
                trunk.center = {0, 1.5f, 0};
                trunk.radius = 0.3f;
                trunk.height = 3;
            } else if (decoration.kind == Kind::Rock) {
                auto& stone = object.AddComponent<engine::SphereCollider>();
                stone.center = {0, 0.3f, 0};
                stone.radius = 0.75f;
            } else {
                auto& block = object.AddComponent<engine::BoxCollider>();
                block.center = {0, 0.7f, 0};
                block.size = {2.2f, 1.6f, 1.8f};
            }
        }
        // Deer: the body, the head and four legs, each a capsule on a part of the animal.
        AddDeer({1, 0, 18}, 60);
        AddDeer({-5, 0, 32}, 200);
        // The colliders join the physics world as they wake, in the first step.
        clock_.Advance(1.0 / 30);
        runtime_.Step();
    }

    engine::Runtime& runtime() { return runtime_; }

    // The aim rays' directions from the eye, as the player looks around: at each trunk, at the
    // boulder and at each deer's body and head (something nearer may be hit first), and twice
    // at the open sky.
    std::vector<Vector3> Aims() const {
        std::vector<Vector3> aims;
        for (const auto* zone : runtime_.FindObjectsOfType<engine::Collider>()) {
            const std::string& name = zone->object().name();
            if (name == "Tree" || name == "Boulder" || name == "Body" || name == "Head") {
                aims.push_back((zone->worldBounds().center() - kEye).Normalized());
            }
        }
        aims.push_back(Vector3{0.3f, 0.2f, 1}.Normalized());
        aims.push_back(Vector3{-0.4f, 0.15f, 1}.Normalized());
        return aims;
    }

    // The same shapes, in world space.
    plain::Shapes Plain() {
        plain::Shapes shapes;
        for (const auto* sphere : runtime_.FindObjectsOfType<engine::SphereCollider>()) {
            const Vector3 c = sphere->worldCenter();
            shapes.spheres.push_back({{c.x, c.y, c.z}, sphere->worldRadius()});
        }
        for (const auto* capsule : runtime_.FindObjectsOfType<engine::CapsuleCollider>()) {
            Vector3 start, end;
            float radius = 0;
            capsule->WorldSegment(start, end, radius);
            shapes.capsules.push_back({{start.x, start.y, start.z}, {end.x, end.y, end.z}, radius});
        }
        for (const auto* box : runtime_.FindObjectsOfType<engine::BoxCollider>()) {
            plain::Box shape;
            const engine::Matrix4x4 toLocal = box->object().localToWorldMatrix().InverseAffine();
            for (int row = 0; row < 3; ++row) {
                for (int column = 0; column < 4; ++column) {
                    shape.toLocal[row][column] = toLocal.at(row, column);
                }
            }
            const Vector3 low = box->center - box->size * 0.5f;
            const Vector3 high = box->center + box->size * 0.5f;
            shape.low = {low.x, low.y, low.z};
            shape.high = {high.x, high.y, high.z};
            shapes.boxes.push_back(shape);
        }
        return shapes;
    }

  private:
    static engine::RuntimeOptions Options() {
        engine::RuntimeOptions options;
        options.app.dataFolder = std::filesystem::temp_directory_path() / "hunt-bench-raycast";
        return options;
    }

    void AddDeer(Vector3 at, float yaw) {
        engine::Object& deer = runtime_.CreateObject("Deer");
        deer.transform().localPosition = at;
        deer.transform().localRotation = engine::Quaternion::FromEuler(0, yaw, 0);
        Zone(deer, "Body", {0, 1.05f, 0}, {90, 0, 0}, 0.28f, 1.45f);
        Zone(deer, "Head", {0, 1.62f, 0.84f}, {}, 0.16f, 0.32f);
        for (const float x : {-0.17f, 0.17f}) {
            for (const float z : {-0.5f, 0.5f}) Zone(deer, "Leg", {x, 0.45f, z}, {}, 0.06f, 0.9f);
        }
    }

    static void Zone(engine::Object& animal, const char* name, Vector3 at, Vector3 tilt,
                     float radius, float length) {
        engine::Object& part = animal.CreateChild(name);
        part.transform().localPosition = at;
        part.transform().localRotation = engine::Quaternion::FromEuler(tilt);
        auto& zone = part.AddComponent<engine::CapsuleCollider>();
        zone.radius = radius;
        zone.height = std::max(length, 2 * radius);
    }

    engine::VirtualClock clock_;
    engine::Runtime runtime_;
};

void EngineRaycast(benchmark::State& state) {
    HuntColliders scene;
    const std::vector<Vector3> fan = scene.Aims();
    engine::RaycastHit hit;
    for (auto _ : state) {
        for (const Vector3& direction : fan) {
            const bool found =
                engine::Physics::Raycast(scene.runtime(), {kEye, direction}, kReach, hit);
            benchmark::DoNotOptimize(found);
            benchmark::DoNotOptimize(hit);
        }
    }
    state.counters["items"] = static_cast<double>(fan.size());
}
BENCHMARK(EngineRaycast)->Name("Table/EngineRaycast")->UseRealTime();

void PlainRaycast(benchmark::State& state) {
    HuntColliders scene;
    const plain::Shapes shapes = scene.Plain();
    if (shapes.spheres.size() + shapes.capsules.size() + shapes.boxes.size() != 20) {
        state.SkipWithError("the scene does not hold twenty colliders");
        return;
    }
    std::vector<plain::Vec> fan;
    const std::vector<Vector3> aims = scene.Aims();
    for (const Vector3& direction : aims) fan.push_back({direction.x, direction.y, direction.z});
    const plain::Vec eye{kEye.x, kEye.y, kEye.z};
    // The same shapes answer the same: each ray's nearest hit is as far as the engine finds it.
    int hits = 0;
    for (std::size_t i = 0; i < fan.size(); ++i) {
        engine::RaycastHit hit;
        const bool found = engine::Physics::Raycast(scene.runtime(), {kEye, aims[i]}, kReach, hit);
        const plain::Hit plainHit = plain::Nearest(shapes, eye, fan[i], kReach);
        if (found != (plainHit.shape >= 0) ||
            (found && std::abs(hit.distance - plainHit.distance) > 1e-3f)) {
            state.SkipWithError("the plain loop and the engine disagree on a hit");
            return;
        }
        if (found) ++hits;
    }
    // How many of the fan's rays hit something: a miss costs less than a hit.
    state.counters["hits"] = hits;
    for (auto _ : state) {
        for (const plain::Vec& direction : fan) {
            plain::Hit hit = plain::Nearest(shapes, eye, direction, kReach);
            benchmark::DoNotOptimize(hit);
        }
        benchmark::ClobberMemory();
    }
    state.counters["items"] = static_cast<double>(fan.size());
}
BENCHMARK(PlainRaycast)->Name("Table/PlainRaycast")->UseRealTime();

}  // namespace
