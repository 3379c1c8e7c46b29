// What the engine's own machinery costs beside plain C++ doing the same work: a frame of plain
// code as the yardstick, a ray cast against the colliders of a scene beside a loop over the same
// shapes, component dispatch beside a virtual call, and the autoplayed ten-level hunt of
// `hunt --headless --autoplay --levels 10 --seed 3`. Each pair is meant to be read as a ratio.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "app/autoplay_bot.h"
#include "app/options.h"
#include "app/run_loop.h"
#include "app/scripted_driver.h"
#include "app/session.h"
#include "platform/engine.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

using engine::Vector3;

std::filesystem::path BenchFolder(const char* name) {
    auto folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(folder);
    return folder;
}

// ---- Plain shapes and ray tests: what a ray cast costs without an engine around it.

struct PlainSphere {
    Vector3 center;
    float radius;
};
struct PlainCapsule {
    Vector3 start, end;
    float radius;
};

// Where a ray with a unit direction enters a ball, if it does.
bool PlainEnterBall(Vector3 origin, Vector3 direction, Vector3 center, float radius,
                    float& distance) {
    const Vector3 offset = origin - center;
    const float along = engine::Dot(offset, direction);
    const float outside = engine::Dot(offset, offset) - radius * radius;
    if (outside <= 0 || along > 0) return false;
    const float discriminant = along * along - outside;
    if (discriminant < 0) return false;
    distance = -along - std::sqrt(discriminant);
    return true;
}

bool PlainEnterCapsule(Vector3 origin, Vector3 direction, const PlainCapsule& capsule,
                       float& distance) {
    float best = std::numeric_limits<float>::infinity();
    for (const Vector3 ball : {capsule.start, capsule.end}) {
        float d = 0;
        if (PlainEnterBall(origin, direction, ball, capsule.radius, d) && d < best) best = d;
    }
    const Vector3 span = capsule.end - capsule.start;
    const float length = span.Length();
    if (length > 0) {
        const Vector3 unit = span / length;
        const Vector3 offset = origin - capsule.start;
        const Vector3 offsetAcross = offset - unit * engine::Dot(offset, unit);
        const Vector3 stepAcross = direction - unit * engine::Dot(direction, unit);
        const float a = engine::Dot(stepAcross, stepAcross);
        const float b = engine::Dot(offsetAcross, stepAcross);
        const float c = engine::Dot(offsetAcross, offsetAcross) - capsule.radius * capsule.radius;
        const float discriminant = b * b - a * c;
        if (a > 1e-12f && discriminant >= 0) {
            const float d = (-b - std::sqrt(discriminant)) / a;
            const float at = engine::Dot(offset + direction * d, unit);
            if (d > 0 && at >= 0 && at <= length && d < best) best = d;
        }
    }
    if (!std::isfinite(best)) return false;
    distance = best;
    return true;
}

// The nearest hit among the shapes, or infinity.
float PlainNearestHit(const engine::Ray& ray, const std::vector<PlainSphere>& spheres,
                      const std::vector<PlainCapsule>& capsules) {
    const Vector3 direction = ray.direction.Normalized();
    float nearest = std::numeric_limits<float>::infinity();
    for (const PlainSphere& sphere : spheres) {
        float d = 0;
        if (PlainEnterBall(ray.origin, direction, sphere.center, sphere.radius, d) && d < nearest) {
            nearest = d;
        }
    }
    for (const PlainCapsule& capsule : capsules) {
        float d = 0;
        if (PlainEnterCapsule(ray.origin, direction, capsule, d) && d < nearest) nearest = d;
    }
    return nearest;
}

// Ten balls and ten upright capsules scattered in front of an eye, as animals' hit zones and
// trees stand around a hunter; the ray goes through one capsule.
struct Shapes {
    std::vector<PlainSphere> spheres;
    std::vector<PlainCapsule> capsules;
    engine::Ray ray{{0, 1.7f, 0}, Vector3{0.1f, -0.02f, 1}.Normalized()};

    Shapes() {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> across(-30, 30), ahead(5, 80), high(0, 2),
            size(0.3f, 1.0f);
        for (int i = 0; i < 10; ++i) {
            spheres.push_back({{across(random), high(random), ahead(random)}, size(random)});
            const Vector3 foot{across(random), 0, ahead(random)};
            const float radius = size(random);
            capsules.push_back(
                {foot + Vector3{0, radius, 0}, foot + Vector3{0, 3 - radius, 0}, radius});
        }
        // One of them stands on the line of sight.
        const Vector3 onRay = ray.GetPoint(40);
        capsules[4].start = {onRay.x, capsules[4].radius, onRay.z};
        capsules[4].end = {onRay.x, 3 - capsules[4].radius, onRay.z};
    }
};

// The same shapes as colliders: on root objects, or (`levels` > 1) each under parents that
// carry part of its placement, as the zones of an animal hang under its root.
struct ColliderScene {
    engine::VirtualClock clock;
    std::unique_ptr<engine::Runtime> runtime;

    ColliderScene(const Shapes& shapes, int levels) {
        engine::RuntimeOptions options;
        options.app.dataFolder = BenchFolder("hunt-bench-engine-ray");
        runtime = std::make_unique<engine::Runtime>(clock, options);
        const auto holder = [&](Vector3 world) -> engine::Object& {
            engine::Object* parent = nullptr;
            Vector3 placed{};
            for (int level = 1; level < levels; ++level) {
                engine::Object& above =
                    parent ? parent->CreateChild("part") : runtime->CreateObject("animal");
                const Vector3 offset{1, 0, 2};
                above.transform().localPosition = offset;
                placed = placed + offset;
                parent = &above;
            }
            engine::Object& object =
                parent ? parent->CreateChild("zone") : runtime->CreateObject("zone");
            object.transform().localPosition = world - placed;
            return object;
        };
        for (const PlainSphere& sphere : shapes.spheres) {
            auto& collider = holder(sphere.center).AddComponent<engine::SphereCollider>();
            collider.radius = sphere.radius;
        }
        for (const PlainCapsule& capsule : shapes.capsules) {
            auto& collider = holder((capsule.start + capsule.end) * 0.5f)
                                 .AddComponent<engine::CapsuleCollider>();
            collider.radius = capsule.radius;
            collider.height = (capsule.end - capsule.start).Length() + 2 * capsule.radius;
        }
        clock.Advance(1.0 / 30.0);
        runtime->Step();
    }
};

void RayAgainstTwentyShapesPlainLoop(benchmark::State& state) {
    const Shapes shapes;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlainNearestHit(shapes.ray, shapes.spheres, shapes.capsules));
    }
}
BENCHMARK(RayAgainstTwentyShapesPlainLoop);

// Arg: levels of hierarchy down to the collider's object (1 = root objects).
void RayCastAgainstTwentyColliders(benchmark::State& state) {
    const Shapes shapes;
    ColliderScene scene(shapes, static_cast<int>(state.range(0)));
    engine::RaycastHit hit;
    const bool found = engine::Physics::Raycast(*scene.runtime, shapes.ray, hit);
    const float expected = PlainNearestHit(shapes.ray, shapes.spheres, shapes.capsules);
    if (!found || std::abs(hit.distance - expected) > 1e-3f) {
        state.SkipWithError("the ray cast and the plain loop disagree");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::Physics::Raycast(*scene.runtime, shapes.ray, hit));
    }
}
BENCHMARK(RayCastAgainstTwentyColliders)->Arg(1)->Arg(2);

// ---- Component dispatch beside a plain virtual call: objects of eight kinds in shuffled order
// on both sides, so that neither call can be guessed ahead.

class PlainUpdatable {
  public:
    virtual ~PlainUpdatable() = default;
    virtual void Update() = 0;
};

template <int Kind>
class PlainCounter : public PlainUpdatable {
  public:
    int count = 0;
    void Update() override { count += Kind + 1; }
};

template <int Kind>
class CountingComponent : public engine::Component {
  public:
    int count = 0;

  protected:
    void OnFrame() override { count += Kind + 1; }
};

// Kinds 0 to 7, `count` of them in a shuffled order.
std::vector<int> ShuffledKinds(std::int64_t count) {
    std::vector<int> kinds;
    for (std::int64_t i = 0; i < count; ++i) kinds.push_back(static_cast<int>(i % 8));
    std::shuffle(kinds.begin(), kinds.end(), std::mt19937(5));
    return kinds;
}

// Calls `make.operator()<Made<kind>>()` for a kind from 0 to 7.
template <template <int> class Made, class Make, int... Kinds>
void MakeOfKind(int kind, Make make, std::integer_sequence<int, Kinds...>) {
    (void)((kind == Kinds && (make.template operator()<Made<Kinds>>(), true)) || ...);
}
template <template <int> class Made, class Make>
void MakeOfKind(int kind, Make make) {
    MakeOfKind<Made>(kind, make, std::make_integer_sequence<int, 8>{});
}

void PlainVirtualCallPerObject(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainUpdatable>> objects;
    for (const int kind : ShuffledKinds(state.range(0))) {
        MakeOfKind<PlainCounter>(kind,
                                 [&]<class T>() { objects.push_back(std::make_unique<T>()); });
    }
    for (auto _ : state) {
        for (auto& object : objects) object->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PlainVirtualCallPerObject)->Arg(1000);

// One frame of components that each have an every-frame callback, per component: items/s is
// comparable with the plain virtual call's.
void ComponentDispatchPerComponent(benchmark::State& state) {
    engine::VirtualClock clock;
    engine::RuntimeOptions options;
    options.app.dataFolder = BenchFolder("hunt-bench-engine-dispatch");
    engine::Runtime runtime(clock, options);
    for (const int kind : ShuffledKinds(state.range(0))) {
        engine::Object& object = runtime.CreateObject("counter");
        MakeOfKind<CountingComponent>(kind, [&]<class T>() { object.AddComponent<T>(); });
    }
    for (auto _ : state) {
        clock.Advance(1.0 / 30.0);
        runtime.Step();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ComponentDispatchPerComponent)->Arg(1000);

// ---- The yardstick: a frame of a small game in plain C++. A hundred objects of eight kinds
// updated through a virtual call in shuffled order, sixteen repeating timers, and one ray
// against ten balls and ten capsules.

class Actor {
  public:
    virtual ~Actor() = default;
    virtual void Update(float delta) = 0;
};

template <int Kind>
class KindOfActor : public Actor {
  public:
    float value = 0;
    void Update(float delta) override {
        value += delta * static_cast<float>(Kind + 1);
        if (value > 100.0f) value -= 100.0f;
    }
};

struct PlainTimer {
    double next;
    double period;
    int fired = 0;
};

void PlainCppReferenceFrame(benchmark::State& state) {
    std::vector<std::unique_ptr<Actor>> actors;
    for (int i = 0; i < 100; ++i) {
        MakeOfKind<KindOfActor>(i % 8, [&]<class T>() { actors.push_back(std::make_unique<T>()); });
    }
    std::shuffle(actors.begin(), actors.end(), std::mt19937(11));
    std::vector<PlainTimer> timers;
    for (int i = 0; i < 16; ++i) timers.push_back({0.1 * (i + 1), 0.05 * (i + 1)});
    const Shapes shapes;
    double now = 0;
    constexpr float kDelta = 1.0f / 30.0f;
    for (auto _ : state) {
        now += kDelta;
        for (auto& actor : actors) actor->Update(kDelta);
        for (PlainTimer& timer : timers) {
            if (now >= timer.next) {
                timer.next += timer.period;
                ++timer.fired;
            }
        }
        benchmark::DoNotOptimize(PlainNearestHit(shapes.ray, shapes.spheres, shapes.capsules));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PlainCppReferenceFrame);

// ---- The autoplayed hunt: ten levels from a fresh data folder, seed 3, on the virtual clock,
// exactly as the headless host plays them (scene loads included). Reports the frame's average
// cost (engine step and bot) and how many game seconds play per second of wall-clock time.

void AutoplayedTenLevelHunt(benchmark::State& state) {
    engine::Log::Get().SetEnabled(false);
    double wall = 0, played = 0;
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto folder = std::filesystem::temp_directory_path() / "hunt-bench-engine-autoplay";
        std::filesystem::remove_all(folder);
        app::Options options;
        options.headless = true;
        options.autoplay = true;
        options.levels = 10;
        options.seed = 3;
        options.dataDir = folder;
        app::ScriptedDriver driver;
        engine::VirtualClock clock;
        auto session = std::make_unique<app::Session>(options, clock);
        app::AutoplayBot bot(app::AutoplayBot::Options{options.levels, false});
        const app::RunLoop loop{.host = app::Host::Headless,
                                .runtime = session->runtime(),
                                .virtualClock = &clock,
                                .driver = driver,
                                .bot = &bot};
        // The bot prints a line per level; they would break up the benchmark's table.
        std::fflush(stdout);
        const int shown = dup(STDOUT_FILENO);
        const int discard = open("/dev/null", O_WRONLY);
        dup2(discard, STDOUT_FILENO);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        loop.Run(app::BudgetFor(options, app::Host::Headless));
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        std::fflush(stdout);
        dup2(shown, STDOUT_FILENO);
        close(discard);
        close(shown);
        played += session->runtime().time().unscaledTime();
        frames += session->runtime().time().frameCount();
        if (bot.results().size() != 10) state.SkipWithError("the bot did not finish ten levels");
        session.reset();
        state.ResumeTiming();
    }
    state.counters["game_s_per_wall_s"] = played / wall;
    state.counters["us_per_frame"] = wall / static_cast<double>(frames) * 1e6;
    engine::Log::Get().SetEnabled(true);
}
BENCHMARK(AutoplayedTenLevelHunt)->Unit(benchmark::kMillisecond);

}  // namespace
