#include "app/run_loop.h"

#include <chrono>
#include <string>
#include <thread>

#include "app/autoplay_bot.h"
#include "app/frame_pacer.h"
#include "app/run_record.h"
#include "app/scripted_driver.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace app {

RunBudget BudgetFor(const Options& options, Host host) {
    RunBudget budget;
    if (options.seconds) budget.seconds = *options.seconds;
    if (options.frames) budget.frames = *options.frames;
    if (host == Host::Headless && !options.seconds && !options.frames) {
        if (!options.script.empty() || options.autoplay) {
            budget.untilDone = true;
        } else {
            budget.seconds = 10;
        }
    }
    return budget;
}

int RunLoop::Run(const RunBudget& budget) const {
    FramePacer pacer;
    int exitCode = kExitFinished;
    // A scene's build asks between its steps too, so that a stop ends a long build early.
    runtime.application().SetStopCheck(stopRequested);
    for (;;) {
        // The rate is read every frame, as the game may change it.
        const int rate = runtime.time().EffectiveFrameRate();
        if (virtualClock) {
            virtualClock->Advance(1.0 / rate);
        } else if (const double wait = pacer.Delay(runtime.time().UnscaledTimeNow(), rate);
                   wait > 0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
        // Inputs reach the game between frames.
        if (hook) hook->BeforeStep();
        runtime.Step();
        // The script and the bot read the frame just stepped, as a player looks at the screen.
        // While a script has the app in the background the player is away: the bot waits.
        const bool away = driver.appPaused();
        if (bot && away) bot->Away(runtime);
        if (!driver.Update(runtime) || (bot && !away && !bot->Update(runtime))) {
            exitCode = kExitFailed;
            break;
        }
        if (record) record->Note(driver.appPaused());
        // Shown last, so that the picture is of everything the frame did.
        if (hook && !hook->AfterStep()) {
            exitCode = kExitFailed;
            break;
        }
        if (runtime.application().quitRequested() || stopRequested()) break;
        if (budget.untilDone && driver.finished() && (!bot || bot->finished())) break;
        if (budget.frames >= 0 && runtime.time().frameCount() >= budget.frames) break;
        // The clock sums frame times, so allow for the rounding of that sum.
        if (runtime.time().unscaledTime() >= budget.seconds - 1e-9) break;
    }
    const engine::Status saved = runtime.Shutdown();
    if (record) record->End(saved || exitCode != kExitFinished ? exitCode : kExitUnsaved);
    engine::LogInfo(std::string(host == Host::Headless ? "Headless" : "Desktop") +
                    " run ended after " + std::to_string(runtime.time().frameCount()) +
                    " frames, " + std::to_string(runtime.time().unscaledTime()) + " s");
    if (!saved) {
        // A failed run keeps its own code; its log tells of the lost progress as well.
        engine::LogError("The progress of this run is not saved: " + saved.error());
        if (exitCode == kExitFinished) exitCode = kExitUnsaved;
    }
    return exitCode;
}

}  // namespace app
