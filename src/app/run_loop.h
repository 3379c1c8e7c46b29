#pragma once
// The one frame loop of every host, headless or in a window: frame after frame, the run's clock
// moves on by a frame, the engine steps, the script and the bot take their turn, the host does
// its own part of the frame, and the run stops at the first of its stop conditions:
//
//   - the script, the bot or the host's part failed (exit code 1; the reason is logged);
//   - the game or the player asked to quit, or a stop signal came (app/stop_signal.h); the
//     engine hears of the signal too (engine::Application::StopRequested), so that a scene being
//     built stops between its steps and the stop ends the frame it came in;
//   - "until done": the script and the bot have finished;
//   - the frame budget or the seconds budget (on the run's clock) is spent.
//
// Then the run ends as the application would at quit (the preferences reach the disk) and says
// so in one line: "Headless run ended after 300 frames, 10.000000 s". A run that finished but
// whose progress could not be saved (a read-only or full disk, a file where the data folder
// should be) exits with a code of its own, 3, and logs why.

#include <limits>

#include "app/options.h"
#include "app/stop_signal.h"

namespace engine {
class Runtime;
class VirtualClock;
}  // namespace engine

namespace app {

class AutoplayBot;
class RunRecord;
class ScriptedDriver;

enum class Host { Headless, Desktop };

// The exit codes the loop gives (a bad command line, 2, is refused before any run starts).
inline constexpr int kExitFinished = 0;
inline constexpr int kExitFailed = 1;   // the script, the bot or the host's part failed
inline constexpr int kExitUnsaved = 3;  // finished, but the progress could not be saved

// How long a run lasts when nothing else stops it.
struct RunBudget {
    double seconds = std::numeric_limits<double>::infinity();  // on the run's clock, unscaled
    long long frames = -1;                                     // -1: no limit
    bool untilDone = false;  // stop once the script and the bot (those there are) have finished
};

// The budget the command line gives. Headless, a run without --seconds or --frames lasts until
// its script and bot are done when it has either, and otherwise ten seconds; in the window it
// lasts until the game or the player quits.
RunBudget BudgetFor(const Options& options, Host host);

// The host's own part of each frame: what a window adds to a headless run (its events, its
// drawing, its screenshot). Headless runs have none.
class FrameHook {
  public:
    virtual ~FrameHook() = default;
    // Before the step: the frame's input reaches the game.
    virtual void BeforeStep() {}
    // After the step and the script's and bot's turn: the frame is shown. False when the run has
    // failed (with the reason logged): it then stops after this frame with exit code 1.
    virtual bool AfterStep() { return true; }
};

struct RunLoop {
    Host host;
    engine::Runtime& runtime;
    // Advanced by one frame period (at the engine's frame rate of the moment) before each frame.
    // nullptr: the run is on the real clock, and its frames are paced to that rate instead.
    engine::VirtualClock* virtualClock = nullptr;
    ScriptedDriver& driver;
    AutoplayBot* bot = nullptr;   // nullptr: no bot plays
    FrameHook* hook = nullptr;    // nullptr: nothing beyond the step, the script and the bot
    RunRecord* record = nullptr;  // nullptr: the run keeps no run record (app/run_record.h)
    bool (*stopRequested)() = StopRequested;

    // Runs frames until a stop condition holds, then ends the run. Returns the exit code: 0 for
    // a finished run, 1 when the script, the bot or the hook failed, else 3 when the progress
    // could not be saved.
    int Run(const RunBudget& budget) const;
};

}  // namespace app
