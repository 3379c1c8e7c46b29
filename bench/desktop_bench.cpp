// What the desktop game costs to draw: frame times of the main menu and of the hunt at 1280 × 720
// beside an empty SDL2 + OpenGL window (clear and swap), measured in one process so that all
// share the machine, the driver and the window; and how long the game takes from the start of its
// process to its first presented frame beside the empty window's. Needs a display; with none,
// run it in a virtual one:
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/hunt_desktop_bench [frames]
//
//   [frames]                  a report for reading: frame times and resident memory
//   --table REPS FRAMES       lines for scripts/bench: REPS times the empty window's, the menu's
//                             and the hunt's frame times (median and p95), then the start to the
//                             first frame of each
//   --table-hunt REPS FRAMES  only the hunt's frame times (scripts/bench runs it on two cores)
//
// Frames are unpaced (as fast as they go), so the times are the cost of a frame, not the 30 fps
// the game paces itself to. The screens are reached on a virtual clock without drawing, through
// the shared frame loop (app/run_loop.h); then the measured frames are the desktop game's own
// frame (app/window_frame.h: events, step, navigation, drawing, swap), each timed with glFinish.
// The hunt is level 1 with the player standing still, the animals about.
//
// The start-up is measured in fresh processes of this program (--first-frame, below), each from
// just before the parent starts it to the return of its first buffer swap: the loader, SDL, the
// window and, for the game, its whole start as the desktop host makes it (app::RunDesktop).

#include <epoxy/gl.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop_host.h"
#include "app/options.h"
#include "app/run_loop.h"
#include "app/scripted_driver.h"
#include "app/session.h"
#include "app/window_frame.h"
#include "engine/clock.h"
#include "engine/result.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "render/interface_fonts.h"
#include "render/renderer.h"
#include "render/sdl_platform.h"
#include "render/sdl_window.h"
#include "window_session.h"

extern char** environ;

namespace {

// Set in a start-up child: the parent's monotonic time, in nanoseconds, just before it started
// this process. The first buffer swap then reports and ends the process.
long long gFirstFrameSince = -1;

long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

double MillisecondsSince(long long startNs) {
    return static_cast<double>(MonotonicNs() - startNs) / 1e6;
}

}  // namespace

// The program is linked with --wrap=SDL_GL_SwapWindow, so every swap of the window (the game's
// own included) passes through here: a start-up child learns of its first presented frame
// without the game knowing it is measured.
extern "C" void __real_SDL_GL_SwapWindow(SDL_Window* window);
extern "C" void __wrap_SDL_GL_SwapWindow(SDL_Window* window) {
    __real_SDL_GL_SwapWindow(window);
    if (gFirstFrameSince < 0) return;
    glFinish();
    std::printf("%.3f\n", MillisecondsSince(gFirstFrameSince));
    std::fflush(stdout);
    // What comes after the first frame is not measured: leave without tearing down.
    std::_Exit(0);
}

namespace {

// Resident memory of this process, in MiB.
double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    }
    return 0;
}

struct Times {
    double mean = 0, median = 0, p95 = 0, worst = 0;  // milliseconds
};

Times Summarize(std::vector<double> ms) {
    Times times;
    if (ms.empty()) return times;
    std::sort(ms.begin(), ms.end());
    times.mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    times.median = ms[ms.size() / 2];
    times.p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    times.worst = ms.back();
    return times;
}

constexpr const char* kMenuScript = "scene MainMenu";
constexpr const char* kHuntScript =
    "scene MainMenu; press Play; scene GunSelection; press Next; scene LevelSelection; "
    "press LevelSelect; scene GamePlay; press LevelStart; wait 1";
// Frames drawn before the measured ones: meshes uploaded and glyphs packed.
constexpr int kWarmFrames = 30;

// The window and the renderer, made once for all the frames measured.
struct Desktop {
    render::SdlScope sdl;
    std::unique_ptr<render::SdlWindow> window;
    std::unique_ptr<render::Renderer> renderer;
    int width = 0, height = 0;
};

engine::Status Open(Desktop& desktop) {
    auto window = render::SdlWindow::Open({});
    if (!window) return engine::Failure{"no window: " + window.error()};
    desktop.window = std::move(*window);
    const render::WindowMetrics metrics = desktop.window->metrics();
    desktop.width = metrics.drawableWidth;
    desktop.height = metrics.drawableHeight;
    auto renderer = render::Renderer::Create(render::FindInterfaceFonts());
    if (!renderer) return engine::Failure{renderer.error()};
    desktop.renderer = std::move(*renderer);
    return {};
}

// The empty window: clear and swap.
std::vector<double> EmptyFrames(Desktop& desktop, int frames) {
    std::vector<double> ms;
    for (int i = 0; i < kWarmFrames / 3 + frames; ++i) {
        const long long start = MonotonicNs();
        glViewport(0, 0, desktop.width, desktop.height);
        glClearColor(0.2f, 0.3f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        desktop.window->Swap();
        glFinish();
        if (i >= kWarmFrames / 3) ms.push_back(MillisecondsSince(start));
    }
    return ms;
}

// Around the game's window frame: nothing while the script reaches the screen (the frame loop
// then steps as the headless host does), then the warm frames, then `frames` timed ones, after
// which it asks the run to end.
class MeasuredFrames final : public app::FrameHook {
  public:
    MeasuredFrames(app::FrameHook& frame, const app::ScriptedDriver& driver,
                   engine::Runtime& runtime, std::string scene, int frames)
        : frame_(frame),
          driver_(driver),
          runtime_(runtime),
          scene_(std::move(scene)),
          frames_(frames) {}

    void BeforeStep() override {
        drawing_ = driver_.finished();
        if (!drawing_) return;
        start_ = MonotonicNs();
        frame_.BeforeStep();
    }

    bool AfterStep() override {
        if (!drawing_) return true;
        const bool shown = frame_.AfterStep();
        glFinish();
        const double ms = MillisecondsSince(start_);
        if (warm_ < kWarmFrames) {
            ++warm_;
            return shown;
        }
        times_.push_back(ms);
        const engine::Scene* active = runtime_.activeScene();
        if (!active || active->name() != scene_) ++elsewhere_;
        if (static_cast<int>(times_.size()) >= frames_) runtime_.application().Quit();
        return shown;
    }

    const std::vector<double>& times() const { return times_; }
    // Measured frames that showed another scene than the one asked for.
    int elsewhere() const { return elsewhere_; }

  private:
    app::FrameHook& frame_;
    const app::ScriptedDriver& driver_;
    engine::Runtime& runtime_;
    std::string scene_;
    int frames_;
    bool drawing_ = false;
    long long start_ = 0;
    int warm_ = 0;
    int elsewhere_ = 0;
    std::vector<double> times_;
};

struct SessionFrames {
    std::vector<double> ms;
    double residentMiB = 0;
};

// `frames` frames of the game on the screen the script leads to, `scene`.
engine::Result<SessionFrames> GameFrames(Desktop& desktop, const char* script, const char* scene,
                                         int frames) {
    static int sessions = 0;
    const auto data =
        std::filesystem::temp_directory_path() /
        ("hunt-desktop-bench-" + std::to_string(getpid()) + "-" + std::to_string(sessions++));
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    app::Options options;
    options.dataDir = data;
    app::ScriptedDriver driver;
    if (const engine::Status parsed = driver.Parse(script); !parsed) {
        return engine::Failure{parsed.error()};
    }
    SessionFrames result;
    int elsewhere = 0;
    const int exitCode = bench_support::RunWindowSession(
        options, driver, *desktop.window, *desktop.renderer,
        [&](app::FrameHook& frame, engine::Runtime& runtime) {
            return MeasuredFrames(frame, driver, runtime, scene, frames);
        },
        [&](const MeasuredFrames& measured) {
            result.ms = measured.times();
            result.residentMiB = ResidentMiB();
            elsewhere = measured.elsewhere();
        });
    std::filesystem::remove_all(data, ignored);
    if (exitCode != 0 || static_cast<int>(result.ms.size()) < frames) {
        return engine::Failure{std::string("the frames of ") + scene + " were not reached" +
                               (driver.failed() ? " (the script failed)" : "")};
    }
    if (elsewhere > 0) {
        std::fprintf(stderr, "hunt_desktop_bench: %d of the %d frames of %s showed another scene\n",
                     elsewhere, frames, scene);
    }
    return result;
}

// A fresh process of this program, timed from just before it starts to its first swap.
engine::Result<double> FirstFrame(const char* kind) {
    const auto data = std::filesystem::temp_directory_path() /
                      ("hunt-desktop-bench-start-" + std::to_string(getpid()));
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    int out[2];
    if (pipe(out) != 0) return engine::Failure{"no pipe for the start-up child"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string self = "/proc/self/exe";
    std::string flag = "--first-frame", kindArgument = kind, folder = data.string();
    const long long since = MonotonicNs();
    std::string sinceArgument = std::to_string(since);
    char* arguments[] = {self.data(),          flag.data(),   kindArgument.data(),
                         sinceArgument.data(), folder.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return engine::Failure{"the start-up child did not start"};
    }
    std::string printed;
    char buffer[256];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) {
        printed.append(buffer, static_cast<std::size_t>(got));
    }
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    std::filesystem::remove_all(data, ignored);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || printed.empty()) {
        return engine::Failure{std::string("the start-up child (") + kind + ") showed no frame"};
    }
    return std::atof(printed.c_str());
}

// In a start-up child: start as the empty window or as the game and present the first frame,
// which ends the process (__wrap_SDL_GL_SwapWindow).
int FirstFrameChild(const std::string& kind, long long since, const std::string& folder) {
    gFirstFrameSince = since;
    if (kind == "empty") {
        const render::SdlScope sdl;
        const auto window = render::SdlWindow::Open({});
        if (!window) {
            std::fprintf(stderr, "hunt_desktop_bench: no window: %s\n", window.error().c_str());
            return 1;
        }
        const render::WindowMetrics metrics = (*window)->metrics();
        glViewport(0, 0, metrics.drawableWidth, metrics.drawableHeight);
        glClearColor(0.2f, 0.3f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        (*window)->Swap();
    } else {
        app::Options options;
        options.dataDir = folder;
        const engine::Result<int> ran = app::RunDesktop(options);
        if (!ran) std::fprintf(stderr, "hunt_desktop_bench: %s\n", ran.error().c_str());
    }
    return 1;  // reached only when no frame was presented
}

const char* RendererName() {
    return reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

// The lines scripts/bench reads: "frames <what> <repetition> <median ms> <p95 ms>" and
// "start <what> <repetition> <ms>".
int Table(int repetitions, int frames, bool huntOnly) {
    Desktop desktop;
    if (const engine::Status opened = Open(desktop); !opened) {
        std::fprintf(stderr, "hunt_desktop_bench: %s\n", opened.error().c_str());
        return 1;
    }
    std::printf("renderer %s\nsize %d %d\n", RendererName(), desktop.width, desktop.height);
    auto report = [](const char* what, int repetition, const std::vector<double>& ms) {
        const Times times = Summarize(ms);
        std::printf("frames %s %d %.4f %.4f\n", what, repetition, times.median, times.p95);
        std::fflush(stdout);
    };
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        if (!huntOnly) {
            report("empty", repetition, EmptyFrames(desktop, frames));
            const auto menu = GameFrames(desktop, kMenuScript, "MainMenu", frames);
            if (!menu) {
                std::fprintf(stderr, "hunt_desktop_bench: %s\n", menu.error().c_str());
                return 1;
            }
            report("menu", repetition, menu->ms);
        }
        const auto hunt = GameFrames(desktop, kHuntScript, "GamePlay", frames);
        if (!hunt) {
            std::fprintf(stderr, "hunt_desktop_bench: %s\n", hunt.error().c_str());
            return 1;
        }
        report("hunt", repetition, hunt->ms);
        if (huntOnly) continue;
        for (const char* kind : {"empty", "game"}) {
            const auto ms = FirstFrame(kind);
            if (!ms) {
                std::fprintf(stderr, "hunt_desktop_bench: %s\n", ms.error().c_str());
                return 1;
            }
            std::printf("start %s %d %.3f\n", kind, repetition, *ms);
            std::fflush(stdout);
        }
    }
    return 0;
}

void Report(const char* what, const Times& times, double mib) {
    std::printf("%-34s %8.2f %8.2f %8.2f %8.2f %10.1f\n", what, times.mean, times.median, times.p95,
                times.worst, mib);
}

// The report for reading.
int Readable(int frames) {
    const double startMiB = ResidentMiB();
    Desktop desktop;
    if (const engine::Status opened = Open(desktop); !opened) {
        std::fprintf(stderr, "hunt_desktop_bench: %s\n", opened.error().c_str());
        return 1;
    }
    const auto empty = EmptyFrames(desktop, frames);
    const double emptyMiB = ResidentMiB();
    const auto menu = GameFrames(desktop, kMenuScript, "MainMenu", frames);
    const auto hunt = menu ? GameFrames(desktop, kHuntScript, "GamePlay", frames) : menu;
    if (!hunt) {
        std::fprintf(stderr, "hunt_desktop_bench: %s\n", hunt.error().c_str());
        return 1;
    }
    std::printf("%d frames at %d x %d on %s\n", frames, desktop.width, desktop.height,
                RendererName());
    std::printf("%-34s %8s %8s %8s %8s %10s\n", "frame time (ms)", "mean", "median", "p95", "worst",
                "RSS (MiB)");
    std::printf("%-34s %8s %8s %8s %8s %10.1f\n", "process before the window", "-", "-", "-", "-",
                startMiB);
    Report("empty window (clear + swap)", Summarize(empty), emptyMiB);
    Report("main menu (the game's frame)", Summarize(menu->ms), menu->residentMiB);
    Report("hunt, level 1 (the game's frame)", Summarize(hunt->ms), hunt->residentMiB);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 4 && arguments[0] == "--first-frame") {
        return FirstFrameChild(arguments[1], std::atoll(arguments[2].c_str()), arguments[3]);
    }
    if (arguments.size() == 3 && (arguments[0] == "--table" || arguments[0] == "--table-hunt")) {
        const int repetitions = std::max(1, std::atoi(arguments[1].c_str()));
        const int frames = std::max(10, std::atoi(arguments[2].c_str()));
        return Table(repetitions, frames, arguments[0] == "--table-hunt");
    }
    if (arguments.size() <= 1 && (arguments.empty() || arguments[0][0] != '-')) {
        return Readable(arguments.empty() ? 300 : std::max(10, std::atoi(arguments[0].c_str())));
    }
    std::fprintf(stderr,
                 "usage: hunt_desktop_bench [frames] | --table REPS FRAMES | --table-hunt REPS "
                 "FRAMES\n");
    return 2;
}
