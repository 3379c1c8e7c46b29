// What one frame costs: a scene of a hundred components with a busy main-thread runner queue, and
// how many seconds of the main menu the headless host plays per second of wall-clock time.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/options.h"
#include "app/session.h"
#include "platform/engine.h"
#include "world/on0_time_scale_handler.h"

namespace {

std::filesystem::path BenchFolder(const char* name) {
    auto folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(folder);
    return folder;
}

// Does a little arithmetic every frame, as a typical screen component would.
class Spinner : public engine::Component {
  public:
    float angle = 0;

  protected:
    void OnFrame() override {
        angle += static_cast<float>(runtime().time().frameDelta()) * 90.0f;
        if (angle > 360.0f) angle -= 360.0f;
    }
};

void FrameStepHundredComponents(benchmark::State& state) {
    engine::VirtualClock clock;
    engine::RuntimeOptions options;
    options.app.dataFolder = BenchFolder("hunt-bench-frame");
    engine::Runtime runtime(clock, options);
    for (int i = 0; i < 100; ++i) runtime.CreateObject("spinner").AddComponent<Spinner>();
    auto* runner = Halvane::Quality::On0TimeScaleHandler::Instance();
    // A busy queue: entries waiting on a long delay, and a few posted and run every frame.
    for (int i = 0; i < static_cast<int>(state.range(0)); ++i) runner->Run(3600.0f, [] {});
    int ran = 0;
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i) runner->Run([&ran] { ++ran; });
        clock.Advance(1.0 / 30.0);
        runtime.Step();
    }
    benchmark::DoNotOptimize(ran);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FrameStepHundredComponents)->Arg(0)->Arg(100)->Arg(1000);

void MainMenuSecondsPerWallSecond(benchmark::State& state) {
    engine::Log::Get().SetEnabled(false);
    app::Options options;
    options.dataDir = BenchFolder("hunt-bench-menu");
    engine::VirtualClock clock;
    app::Session session(options, clock);
    auto& runtime = session.runtime();
    // Past the boot screen, into the main menu.
    for (int i = 0; i < 30 * 7; ++i) {
        clock.Advance(1.0 / 30.0);
        runtime.Step();
    }
    const double startVirtual = runtime.time().unscaledTime();
    const auto startWall = std::chrono::steady_clock::now();
    for (auto _ : state) {
        clock.Advance(1.0 / 30.0);
        runtime.Step();
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - startWall).count();
    state.counters["virtual_s_per_wall_s"] = (runtime.time().unscaledTime() - startVirtual) / wall;
    engine::Log::Get().SetEnabled(true);
}
BENCHMARK(MainMenuSecondsPerWallSecond);

}  // namespace
