// The headless game against plain C++: a frame of the hunt (the engine's step and the autoplay
// bot's turn) beside the reference frame (reference_frame.h), and how many seconds of an
// autoplayed hunt the headless host plays per second of wall-clock time. scripts/bench reads
// these as rows of its table; each reports the items it stands for in the counter "items", so
// that a time per item is the time of an iteration divided by it.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/autoplay_bot.h"
#include "app/options.h"
#include "app/run_loop.h"
#include "app/scripted_driver.h"
#include "app/session.h"
#include "engine/clock.h"
#include "engine/preferences.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "game/scene_flow.h"
#include "reference_frame.h"

namespace {

using WallClock = std::chrono::steady_clock;

double SecondsSince(WallClock::time_point start) {
    return std::chrono::duration<double>(WallClock::now() - start).count();
}

// A data folder of its own for each session, so that every hunt starts from level 1.
std::filesystem::path FreshFolder(const char* name) {
    static int made = 0;
    const auto folder =
        std::filesystem::temp_directory_path() /
        (std::string(name) + "-" + std::to_string(getpid()) + "-" + std::to_string(made++));
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    return folder;
}

void ReferenceFrame(benchmark::State& state) {
    reference::Frame frame;
    for (auto _ : state) {
        plain::Hit hit = frame.Step(1.0f / 30);
        benchmark::DoNotOptimize(hit);
        benchmark::ClobberMemory();
    }
    state.counters["items"] = 1;
}
BENCHMARK(ReferenceFrame)->Name("Table/ReferenceFrame")->UseRealTime();

// The game as the headless host plays it with the bot: a session on the virtual clock, stepped a
// frame period at a time, with the bot's turn after each step.
class BotRun {
  public:
    explicit BotRun(int levels)
        : folder_(FreshFolder("hunt-bench-hunt")),
          options_(OptionsFor(folder_)),
          session_(std::make_unique<app::Session>(options_, clock_)),
          bot_(app::AutoplayBot::Options{levels, false}) {}
    ~BotRun() {
        session_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    BotRun(const BotRun&) = delete;
    BotRun& operator=(const BotRun&) = delete;

    engine::Runtime& runtime() { return session_->runtime(); }
    engine::VirtualClock& clock() { return clock_; }
    app::AutoplayBot& bot() { return bot_; }

    // One frame as the frame loop makes it; false when the bot is stuck.
    bool Frame() {
        clock_.Advance(1.0 / runtime().time().EffectiveFrameRate());
        runtime().Step();
        return bot_.Update(runtime());
    }

  private:
    static app::Options OptionsFor(const std::filesystem::path& folder) {
        app::Options options;
        options.dataDir = folder;
        return options;
    }

    std::filesystem::path folder_;
    app::Options options_;
    engine::VirtualClock clock_;
    std::unique_ptr<app::Session> session_;
    app::AutoplayBot bot_;
};

// The newest scene built so far: it changes in a frame that loads one.
std::uint64_t NewestScene(const engine::Runtime& runtime) {
    std::uint64_t newest = 0;
    for (const engine::Scene* scene : runtime.loadedScenes()) {
        newest = std::max(newest, scene->loadSerial());
    }
    return newest;
}

bool InHunt(const engine::Runtime& runtime) {
    const engine::Scene* active = runtime.activeScene();
    return active && active->name() == game::kGamePlayScene;
}

// Frames of the GamePlay scene with the bot hunting (its loading bar and end panel included),
// each timed alone; frames that load a scene and the screens between levels are left out, and a
// hunt of ten levels that ends is followed by a new one. One iteration plays `frames` of them.
void HuntFrame(benchmark::State& state) {
    const auto frames = state.range(0);
    auto run = std::make_unique<BotRun>(10);
    std::int64_t saving = 0;
    double savingSeconds = 0;
    for (auto _ : state) {
        double seconds = 0;
        for (std::int64_t counted = 0; counted < frames;) {
            if (run->bot().finished()) {
                run.reset();
                run = std::make_unique<BotRun>(10);
            }
            const bool before = InHunt(run->runtime());
            const std::uint64_t scene = NewestScene(run->runtime());
            const unsigned long long writes = run->runtime().preferences().writes();
            const auto start = WallClock::now();
            const bool playing = run->Frame();
            const double took = SecondsSince(start);
            if (!playing) {
                state.SkipWithError("the autoplay bot is stuck (see the log)");
                return;
            }
            if (before && InHunt(run->runtime()) && NewestScene(run->runtime()) == scene) {
                seconds += took;
                ++counted;
                if (run->runtime().preferences().writes() != writes) {
                    savingSeconds += took;
                    ++saving;
                }
            }
        }
        state.SetIterationTime(seconds);
    }
    state.counters["items"] = static_cast<double>(frames);
    // The frames that ended with a save of the progress (a level's reward): their synced write
    // is most of the hunt's time, so the table shows the other frames apart.
    state.counters["saving_frames"] = static_cast<double>(saving);
    state.counters["saving_s"] = savingSeconds;
}
BENCHMARK(HuntFrame)
    ->Name("Table/HuntFrame")
    ->ArgName("frames")
    ->Arg(3000)
    ->Arg(60)
    ->Iterations(1)
    ->UseManualTime();

// A whole autoplayed hunt of `levels` levels through the headless host's frame loop, from the
// session's start to the end of the run (its preferences saved), on the virtual clock: the game
// seconds it covers per wall second.
void AutoplayedHunt(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const auto start = WallClock::now();
        BotRun run(levels);
        app::ScriptedDriver driver;
        const app::RunLoop loop{.host = app::Host::Headless,
                                .runtime = run.runtime(),
                                .virtualClock = &run.clock(),
                                .driver = driver,
                                .bot = &run.bot()};
        app::RunBudget budget;
        budget.untilDone = true;
        const int exitCode = loop.Run(budget);
        const double wall = SecondsSince(start);
        if (exitCode != 0 || !run.bot().finished()) {
            state.SkipWithError("the autoplayed hunt did not finish (see the log)");
            return;
        }
        state.SetIterationTime(wall);
        state.counters["game_s_per_wall_s"] = run.runtime().time().unscaledTime() / wall;
    }
    state.counters["items"] = 1;
}
BENCHMARK(AutoplayedHunt)
    ->Name("Table/AutoplayedHunt")
    ->ArgName("levels")
    ->Arg(10)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime();

}  // namespace
