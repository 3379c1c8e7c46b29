#pragma once
// One session of the desktop game for a benchmark: the game's own window frame
// (app/window_frame.h) on a virtual clock through the shared frame loop, wrapped by the hook the
// benchmark makes once the session stands, for at most 600 s on that clock. `done` reads what the
// hook measured while the session still stands. Returns the run's exit code.

#include "app/options.h"
#include "app/run_loop.h"
#include "app/scripted_driver.h"
#include "app/session.h"
#include "app/window_frame.h"
#include "engine/clock.h"
#include "engine/runtime.h"
#include "render/renderer.h"
#include "render/sdl_window.h"

namespace bench_support {

// `make(app::FrameHook& frame, engine::Runtime&)` gives the hook by value; `done(hook)` is called
// after the run.
template <class Make, class Done>
int RunWindowSession(const app::Options& options, app::ScriptedDriver& driver,
                     render::SdlWindow& window, render::Renderer& renderer, Make make, Done done) {
    engine::VirtualClock clock;
    app::Session session(options, clock);
    engine::Runtime& runtime = session.runtime();
    // The screens lay out for the window before its first events are pumped.
    const render::WindowMetrics metrics = window.metrics();
    runtime.application().SetScreenSize(metrics.drawableWidth, metrics.drawableHeight);
    app::WindowFrame frame(options, driver, runtime, window, renderer);
    auto hook = make(static_cast<app::FrameHook&>(frame), runtime);
    const app::RunLoop loop{.host = app::Host::Desktop,
                            .runtime = runtime,
                            .virtualClock = &clock,
                            .driver = driver,
                            .hook = &hook};
    app::RunBudget budget;
    budget.seconds = 600;
    const int exitCode = loop.Run(budget);
    done(hook);
    return exitCode;
}

}  // namespace bench_support
