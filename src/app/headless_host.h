#pragma once
// Runs the game without a window: frame after frame on the virtual clock (or the real one, paced
// to the target frame rate) until the time or frame budget is spent, the script fails or the game
// asks to quit.

#include "app/options.h"

namespace app {

// Returns the process exit code: 0 on a finished run, 1 when the script failed.
int RunHeadless(const Options& options);

}  // namespace app
