// What the appearance manager saves on the largest level (level 10, its forest of more than
// 5,000 objects): the desktop game's frame, and the headless frame cost (the engine's step, what a
// headless frame does), with the manager at work and without it, side by side in one process,
// the two kinds of run interleaved. Needs a display; with none, run it in a virtual one:
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/hunt_appearance_bench [REPS]
//   [FRAMES]
//
// Each run reaches the hunt of level 10 on a virtual clock (the data folder opens it) and starts
// it, with the manager at work as the level opens ("on"), or with the manager switched off and
// every object on ("off", the level as it would be without the manager). Then 30 warm frames, then
// FRAMES timed ones, each with glFinish.

#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/run_loop.h"
#include "app/scripted_driver.h"
#include "app/session.h"
#include "app/window_frame.h"
#include "engine/clock.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "render/interface_fonts.h"
#include "render/renderer.h"
#include "render/sdl_platform.h"
#include "render/sdl_window.h"
#include "window_session.h"
#include "world/obj_appearance_manager.h"

namespace {

using Clock = std::chrono::steady_clock;
using Halvane::Quality::ObjAppearanceManager;
using Halvane::Quality::RunTimeGenObj;

constexpr const char* kHuntScript =
    "scene MainMenu; press Play; scene GunSelection; press Next; scene LevelSelection; "
    "press LevelSelect; scene GamePlay; press LevelStart; wait 1";
constexpr int kWarmFrames = 30;

double Since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> ms) {
    if (ms.empty()) return 0;
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

enum class Manager { On, Off };

// The manager's sweep done at once, or the manager switched off with every object on.
void Prepare(engine::Runtime& runtime, Manager mode) {
    auto* manager = runtime.FindObjectOfType<ObjAppearanceManager>();
    if (!manager) return;
    if (mode == Manager::On) {
        const std::size_t perCheck = static_cast<std::size_t>(manager->processOneFrame) + 1;
        for (std::size_t seen = 0; seen < manager->list.size(); seen += perCheck) {
            manager->Examine();
        }
        return;
    }
    manager->SetEnabled(false);
    for (const auto& marker : manager->list) {
        if (RunTimeGenObj* shown = marker.Get()) shown->object().SetActive(true);
    }
}

struct Measured {
    std::vector<double> frameMs, stepMs;
    std::size_t objects = 0, shown = 0;
};

// Around the game's window frame: nothing while the script reaches the hunt, then the
// preparation, the warm frames and the timed ones.
class Frames final : public app::FrameHook {
  public:
    Frames(app::FrameHook& frame, const app::ScriptedDriver& driver, engine::Runtime& runtime,
           Manager mode, int frames)
        : frame_(frame), driver_(driver), runtime_(runtime), mode_(mode), frames_(frames) {}

    void BeforeStep() override {
        drawing_ = driver_.finished();
        if (!drawing_) return;
        if (!prepared_) {
            Prepare(runtime_, mode_);
            prepared_ = true;
        }
        start_ = Clock::now();
        frame_.BeforeStep();
        stepStart_ = Clock::now();
    }
    bool AfterStep() override {
        if (!drawing_) return true;
        const double step = Since(stepStart_);
        const bool shown = frame_.AfterStep();
        glFinish();
        const double ms = Since(start_);
        if (warm_ < kWarmFrames) {
            ++warm_;
            return shown;
        }
        result.frameMs.push_back(ms);
        result.stepMs.push_back(step);
        if (static_cast<int>(result.frameMs.size()) >= frames_) {
            const auto markers = runtime_.FindObjectsOfType<RunTimeGenObj>();
            result.shown = markers.size();
            if (auto* manager = runtime_.FindObjectOfType<ObjAppearanceManager>()) {
                result.objects = manager->list.size();
            }
            runtime_.application().Quit();
        }
        return shown;
    }

    Measured result;

  private:
    app::FrameHook& frame_;
    const app::ScriptedDriver& driver_;
    engine::Runtime& runtime_;
    Manager mode_;
    int frames_;
    bool drawing_ = false, prepared_ = false;
    int warm_ = 0;
    Clock::time_point start_, stepStart_;
};

bool Hunt(render::SdlWindow& window, render::Renderer& renderer, Manager mode, int frames,
          Measured& out) {
    static int sessions = 0;
    const auto data =
        std::filesystem::temp_directory_path() /
        ("hunt-appearance-bench-" + std::to_string(getpid()) + "-" + std::to_string(sessions++));
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    std::filesystem::create_directories(data);
    // Nine levels completed and the tenth chosen: the level screen opens on the largest.
    std::ofstream(data / "preferences.json") << R"({"CompletedLevel": {"type": "int", "value": 9},)"
                                                R"( "SelectedLevel": {"type": "int", "value": 9}})";
    app::Options options;
    options.dataDir = data;
    app::ScriptedDriver driver;
    if (!driver.Parse(kHuntScript)) return false;
    const int exitCode = bench_support::RunWindowSession(
        options, driver, window, renderer,
        [&](app::FrameHook& frame, engine::Runtime& runtime) {
            return Frames(frame, driver, runtime, mode, frames);
        },
        [&](const Frames& measured) { out = measured.result; });
    std::filesystem::remove_all(data, ignored);
    return exitCode == 0 && static_cast<int>(out.frameMs.size()) >= frames;
}

}  // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, 100) : 3;
    const int frames = argc > 2 ? std::clamp(std::atoi(argv[2]), 10, 100000) : 200;
    render::SdlScope sdl;
    auto window = render::SdlWindow::Open({});
    if (!window) {
        std::fprintf(stderr, "hunt_appearance_bench: no window: %s\n", window.error().c_str());
        return 1;
    }
    auto renderer = render::Renderer::Create(render::FindInterfaceFonts());
    if (!renderer) {
        std::fprintf(stderr, "hunt_appearance_bench: %s\n", renderer.error().c_str());
        return 1;
    }
    std::vector<double> frame[2], step[2];
    std::size_t objects = 0, shown[2] = {};
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        for (const Manager mode : {Manager::On, Manager::Off}) {
            const int i = mode == Manager::On ? 0 : 1;
            Measured measured;
            if (!Hunt(**window, **renderer, mode, frames, measured)) {
                std::fprintf(stderr,
                             "hunt_appearance_bench: the hunt of level 10 was not reached\n");
                return 1;
            }
            frame[i].push_back(Median(measured.frameMs));
            step[i].push_back(Median(measured.stepMs));
            objects = measured.objects;
            shown[i] = measured.shown;
        }
    }
    const auto metrics = (*window)->metrics();
    std::printf("level 10: %zu generated objects; %d x %d on %s; %d repetitions of %d frames\n",
                objects, metrics.drawableWidth, metrics.drawableHeight,
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)), repetitions, frames);
    std::printf("%-40s %12s %12s %8s\n", "median of the repetitions' medians", "manager on",
                "manager off", "off/on");
    const auto row = [](const char* what, const std::vector<double>& on,
                        const std::vector<double>& off) {
        const double a = Median(on), b = Median(off);
        std::printf("%-40s %9.3f ms %9.3f ms %7.2fx\n", what, a, b, a > 0 ? b / a : 0);
    };
    row("desktop frame (events, step, draw)", frame[0], frame[1]);
    row("headless frame cost (the step)", step[0], step[1]);
    std::printf("%-40s %12zu %12zu\n", "objects switched on", shown[0], shown[1]);
    return 0;
}
