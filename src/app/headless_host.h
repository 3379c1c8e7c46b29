#pragma once
// Runs the game without a window: the shared frame loop (app/run_loop.h) on the virtual clock,
// or on the real one paced to the target frame rate, until the time or frame budget is spent,
// the script and the bot are done, one of them fails or the game asks to quit.

#include "app/options.h"

namespace app {

// Returns the process exit code: 0 on a finished run, 1 when the script or the bot failed, 2
// when the script can't be read, 3 when the run's progress could not be saved.
int RunHeadless(const Options& options);

}  // namespace app
