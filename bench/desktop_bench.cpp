// What the desktop game costs to draw: frame time and resident memory of the hunt at 1280 × 720
// beside an empty SDL2 + OpenGL window, measured in one run so that both share the machine, the
// driver and the process. Needs a display; with none, run it in a virtual one:
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/hunt_desktop_bench [frames]
//
// Frames are unpaced (as fast as they go), so the times are the cost of a frame, not the 30 fps
// the game paces itself to. The hunt is reached through its screens on a virtual clock without
// drawing, then drawn for the measured frames as the game draws it.

#include <epoxy/gl.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/scripted_driver.h"
#include "app/session.h"
#include "engine/clock.h"
#include "engine/runtime.h"
#include "render/interface_fonts.h"
#include "render/renderer.h"
#include "render/sdl_window.h"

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

// Runs `frame` `count` times and returns each one's wall time in milliseconds; glFinish makes a
// frame's time include the drawing the driver would otherwise leave queued.
std::vector<double> Measure(const engine::RealClock& clock, int count,
                            const std::function<void()>& frame) {
    std::vector<double> ms;
    for (int i = 0; i < count; ++i) {
        const double start = clock.Now();
        frame();
        glFinish();
        ms.push_back((clock.Now() - start) * 1000.0);
    }
    return ms;
}

void Report(const char* what, const Times& times, double mib) {
    std::printf("%-34s %8.2f %8.2f %8.2f %8.2f %10.1f\n", what, times.mean, times.median, times.p95,
                times.worst, mib);
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    const double startMiB = ResidentMiB();
    const auto opened = render::SdlWindow::Open({});
    if (!opened) {
        std::fprintf(stderr, "hunt_desktop_bench: no window: %s\n", opened.error().c_str());
        return 1;
    }
    render::SdlWindow* const window = opened->get();
    const render::WindowMetrics metrics = window->metrics();
    const int width = metrics.drawableWidth, height = metrics.drawableHeight;
    engine::RealClock wall;

    // An empty window: clear and swap.
    const auto empty = Measure(wall, frames, [&] {
        glViewport(0, 0, width, height);
        glClearColor(0.2f, 0.3f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        window->Swap();
    });
    const double emptyMiB = ResidentMiB();

    // The hunt: level 1 started through its screens, then drawn.
    const auto data =
        std::filesystem::temp_directory_path() / ("hunt-desktop-bench-" + std::to_string(getpid()));
    app::Options options;
    options.dataDir = data;
    engine::VirtualClock clock;
    std::vector<double> step, hunt;
    double huntMiB = 0;
    {
        app::Session session(options, clock);
        engine::Runtime& runtime = session.runtime();
        runtime.application().SetScreenSize(width, height);
        const auto created = render::Renderer::Create(render::FindInterfaceFonts());
        if (!created) {
            std::fprintf(stderr, "hunt_desktop_bench: %s\n", created.error().c_str());
            return 1;
        }
        render::Renderer& renderer = **created;
        app::ScriptedDriver driver;
        const engine::Status script = driver.Parse(
            "scene MainMenu; press Play; scene GunSelection; press Next; scene LevelSelection; "
            "press LevelSelect; scene GamePlay; press LevelStart; wait 1");
        if (!script) {
            std::fprintf(stderr, "hunt_desktop_bench: %s\n", script.error().c_str());
            return 1;
        }
        while (!driver.finished() && !driver.failed() && runtime.time().unscaledTime() < 120) {
            clock.Advance(1.0 / 30);
            runtime.Step();
            driver.Update(runtime);
        }
        if (!driver.finished()) {
            std::fprintf(stderr, "hunt_desktop_bench: the hunt did not start: %s\n",
                         driver.failure().c_str());
            return 1;
        }
        // Warm: meshes uploaded and glyphs packed before the measured frames.
        for (int i = 0; i < 30; ++i) renderer.Draw(runtime, width, height);
        hunt = Measure(wall, frames, [&] {
            const double start = wall.Now();
            clock.Advance(1.0 / 30);
            runtime.Step();
            step.push_back((wall.Now() - start) * 1000.0);
            renderer.Draw(runtime, width, height);
            window->Swap();
        });
        huntMiB = ResidentMiB();
        (void)session.Shutdown();  // the bench's data folder is thrown away below
    }
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);

    std::printf("%d frames at %d x %d on %s\n", frames, width, height,
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("%-34s %8s %8s %8s %8s %10s\n", "frame time (ms)", "mean", "median", "p95", "worst",
                "RSS (MiB)");
    std::printf("%-34s %8s %8s %8s %8s %10.1f\n", "process before the window", "-", "-", "-", "-",
                startMiB);
    Report("empty window (clear + swap)", Summarize(empty), emptyMiB);
    Report("hunt, level 1 (step + draw + swap)", Summarize(hunt), huntMiB);
    Report("  of which the engine's step", Summarize(step), huntMiB);
    return 0;
}
