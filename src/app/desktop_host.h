#pragma once
// Runs the game in a window: the desktop front-end's platform half (window, events, audio) and
// renderer half wired to one session on the real clock, through the shared frame loop
// (app/run_loop.h) paced to the engine's target frame rate, until the game or the player quits,
// a budget is spent, a script fails or a screenshot has been saved. The front-end is handed what
// the game's rules decide (render/frame_state.h); this host calls no SDL of its own.

#include "app/options.h"
#include "engine/result.h"

namespace app {

// Whether this build has the desktop front-end (the HUNT_DESKTOP build option and its
// libraries).
bool DesktopAvailable();

// The exit code, as RunHeadless gives it. A failure, saying why, when there is no window to be
// had (no display, or no OpenGL 3.3 there) and nothing has run: the caller may play headless
// instead.
engine::Result<int> RunDesktop(const Options& options);

}  // namespace app
