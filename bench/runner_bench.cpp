// What one action of the main-thread runner costs, queued and run, with 10 to 100,000 of them
// waiting at once: an SDK that reports a burst of callbacks, or a frame that hands many results
// over. The cost per action stays flat when the frame step's cost is linear in the queue.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/engine.h"
#include "world/on0_time_scale_handler.h"

namespace {

using Halvane::Quality::On0TimeScaleHandler;

constexpr double kFrame = 1.0 / 30.0;

std::filesystem::path BenchFolder() {
    auto folder = std::filesystem::temp_directory_path() / "hunt-bench-runner";
    std::filesystem::create_directories(folder);
    return folder;
}

// Queues `state.range(0)` actions with `delay` each iteration, then steps frames until all have
// run; a second and more frames at most, since none is delayed longer than that.
void DrainQueue(benchmark::State& state, float delay) {
    engine::VirtualClock clock;
    engine::RuntimeOptions options;
    options.app.dataFolder = BenchFolder();
    engine::Runtime runtime(clock, options);
    On0TimeScaleHandler* runner = On0TimeScaleHandler::Instance();
    const auto queued = state.range(0);
    long long ran = 0;
    for (auto _ : state) {
        const long long target = ran + queued;
        for (long long i = 0; i < queued; ++i) runner->Run(delay, [&ran] { ++ran; });
        while (ran < target) {
            clock.Advance(kFrame);
            runtime.Step();
        }
    }
    state.SetItemsProcessed(state.iterations() * queued);
    state.counters["s_per_action"] = benchmark::Counter(
        static_cast<double>(queued),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Due at once: all of them run at the first frame step that sees them.
void RunnerDrainDueActions(benchmark::State& state) {
    DrainQueue(state, 0.0f);
}
BENCHMARK(RunnerDrainDueActions)->RangeMultiplier(10)->Range(10, 100'000);

// Delayed: first seen and kept waiting, then run a few frames later.
void RunnerDrainDelayedActions(benchmark::State& state) {
    DrainQueue(state, 0.1f);
}
BENCHMARK(RunnerDrainDelayedActions)->RangeMultiplier(10)->Range(10, 100'000);

}  // namespace
