// What the engine adds to handing out work, against the plain C++ a game would write instead:
// the frame step's call of every component's OnFrame beside a loop of virtual calls, and the
// main-thread runner (On0TimeScaleHandler) beside a mutex-guarded vector of functions that is
// swapped out and run. Each reports in the counter "items" how many components or actions one
// iteration handles, so that the cost of one is the time of an iteration divided by it.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/clock.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "world/on0_time_scale_handler.h"

// The plain side's objects. Outside the file's unnamed namespace, like any class of a game's, and
// with more than one kind made, as a game has: otherwise the compiler knows the only override and
// turns the virtual call into a test and an inlined body, which no engine's components allow.
namespace plain_dispatch {

class Ticker {
  public:
    virtual ~Ticker() = default;
    virtual void OnFrame() = 0;
};

class CountingTicker final : public Ticker {
  public:
    void OnFrame() override { ++ticks; }
    std::int64_t ticks = 0;
};

class IdleTicker final : public Ticker {
  public:
    void OnFrame() override {}
};

}  // namespace plain_dispatch

namespace {

engine::RuntimeOptions BenchRuntime(const char* folder) {
    engine::RuntimeOptions options;
    options.app.dataFolder = std::filesystem::temp_directory_path() / folder;
    return options;
}

// The least a component can do each frame, so that what is measured is the calling.
class Ticker final : public engine::Component {
  public:
    std::int64_t ticks = 0;

  protected:
    void OnFrame() override { ++ticks; }
};

// A frame step over `components` objects of one ticking component each.
void ComponentDispatch(benchmark::State& state) {
    const auto components = state.range(0);
    engine::VirtualClock clock;
    engine::Runtime runtime(clock, BenchRuntime("hunt-bench-dispatch"));
    for (std::int64_t i = 0; i < components; ++i) {
        runtime.CreateObject("ticker").AddComponent<Ticker>();
    }
    // Past the first frame, whose first-frame calls are not what a steady frame pays.
    clock.Advance(1.0 / 30);
    runtime.Step();
    for (auto _ : state) {
        clock.Advance(1.0 / 30);
        runtime.Step();
    }
    state.counters["items"] = static_cast<double>(components);
}
BENCHMARK(ComponentDispatch)
    ->Name("Table/ComponentDispatch")
    ->ArgName("components")
    ->Arg(1000)
    ->Arg(100)
    ->UseRealTime();

// The same work through a plain loop of virtual calls on heap objects.
void PlainVirtualCall(benchmark::State& state) {
    const auto components = state.range(0);
    std::vector<std::unique_ptr<plain_dispatch::Ticker>> tickers;
    for (std::int64_t i = 0; i < components; ++i) {
        tickers.push_back(std::make_unique<plain_dispatch::CountingTicker>());
    }
    const std::unique_ptr<plain_dispatch::Ticker> idle =
        std::make_unique<plain_dispatch::IdleTicker>();
    idle->OnFrame();
    for (auto _ : state) {
        for (const auto& ticker : tickers) ticker->OnFrame();
        benchmark::ClobberMemory();
    }
    state.counters["items"] = static_cast<double>(components);
}
BENCHMARK(PlainVirtualCall)
    ->Name("Table/PlainVirtualCall")
    ->ArgName("components")
    ->Arg(1000)
    ->Arg(100)
    ->UseRealTime();

// `actions` posted to the runner, then a frame step, which runs them (in a steady stream, as many
// as were posted). The runner is the only component, so the step's own cost is shared by the
// actions.
void RunnerPostDrain(benchmark::State& state) {
    const auto actions = state.range(0);
    engine::VirtualClock clock;
    engine::Runtime runtime(clock, BenchRuntime("hunt-bench-runner-table"));
    auto* runner = Halvane::Quality::On0TimeScaleHandler::Instance();
    clock.Advance(1.0 / 30);
    runtime.Step();
    std::int64_t ran = 0;
    for (auto _ : state) {
        for (std::int64_t i = 0; i < actions; ++i) runner->Run([&ran] { ++ran; });
        clock.Advance(1.0 / 30);
        runtime.Step();
    }
    // The runner leaves an entry for the next step now and then (the one that moves into a freed
    // place), so a steady stream keeps some waiting: their count, and then every one must run.
    const std::int64_t posted = actions * static_cast<std::int64_t>(state.iterations());
    state.counters["carried_over"] = static_cast<double>(posted - ran);
    for (int i = 0; i < 64 && ran < posted; ++i) {
        clock.Advance(1.0 / 30);
        runtime.Step();
    }
    if (ran != posted) state.SkipWithError("the runner did not run every action posted");
    state.counters["items"] = static_cast<double>(actions);
}
BENCHMARK(RunnerPostDrain)
    ->Name("Table/RunnerPostDrain")
    ->ArgName("actions")
    ->Arg(100)
    ->Arg(10)
    ->UseRealTime();

// The plain hand-over: post under the lock; drain by swapping the list out under the lock and
// running it outside, both lists keeping their storage.
class MutexQueue {
  public:
    void Post(std::function<void()> action) {
        const std::lock_guard lock(mutex_);
        queued_.push_back(std::move(action));
    }
    void Drain() {
        {
            const std::lock_guard lock(mutex_);
            std::swap(queued_, running_);
        }
        for (const auto& action : running_) action();
        running_.clear();
    }

  private:
    std::mutex mutex_;
    std::vector<std::function<void()>> queued_;
    std::vector<std::function<void()>> running_;
};

void MutexVectorPostDrain(benchmark::State& state) {
    const auto actions = state.range(0);
    MutexQueue queue;
    std::int64_t ran = 0;
    for (auto _ : state) {
        for (std::int64_t i = 0; i < actions; ++i) queue.Post([&ran] { ++ran; });
        queue.Drain();
    }
    benchmark::DoNotOptimize(ran);
    state.counters["items"] = static_cast<double>(actions);
}
BENCHMARK(MutexVectorPostDrain)
    ->Name("Table/MutexVectorPostDrain")
    ->ArgName("actions")
    ->Arg(100)
    ->Arg(10)
    ->UseRealTime();

}  // namespace
