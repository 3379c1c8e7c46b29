#pragma once
// Runs the game in a window: the desktop front-end's platform half (window, events, audio) and
// renderer half wired to one session on the real clock, frame after frame paced to the engine's
// target frame rate, until the game or the player quits, a budget is spent, a script fails or a
// screenshot has been saved.

#include <optional>
#include <string>

#include "app/options.h"

namespace app {

// Whether this build has the desktop front-end (the HUNT_DESKTOP build option and its
// libraries).
bool DesktopAvailable();

// The exit code, as RunHeadless gives it. nullopt, with the reason in `why`, when there is no
// window to be had (no display, or no OpenGL 3.3 there) and nothing has run: the caller may play
// headless instead.
std::optional<int> RunDesktop(const Options& options, std::string& why);

}  // namespace app
