#include "app/headless_host.h"

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "app/autoplay_bot.h"
#include "app/scripted_driver.h"
#include "app/session.h"
#include "app/stop_signal.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace app {

int RunHeadless(const Options& options) {
    ScriptedDriver driver;
    std::string scriptError;
    if (!driver.Parse(options.script, scriptError)) {
        engine::LogError(scriptError);
        return 2;
    }

    std::unique_ptr<engine::Clock> clock;
    engine::VirtualClock* virtualClock = nullptr;
    if (options.realClock) {
        clock = std::make_unique<engine::RealClock>();
    } else {
        auto owned = std::make_unique<engine::VirtualClock>();
        virtualClock = owned.get();
        clock = std::move(owned);
    }

    Session session(options, *clock);
    engine::Runtime& runtime = session.runtime();
    engine::LogInfo(std::string("Headless run on the ") + (virtualClock ? "virtual" : "real") +
                    " clock, data in " + runtime.application().dataFolder().string());

    std::optional<AutoplayBot> bot;
    if (options.autoplay) bot.emplace(AutoplayBot::Options{options.levels, options.autoplayIdle});

    // Without a budget, a scripted run lasts until its script is done, a bot's run until the bot
    // is done, and a plain run ten seconds.
    const bool hasBudget = options.seconds || options.frames;
    const bool untilScriptDone = !hasBudget && (!options.script.empty() || bot);
    const double seconds = options.seconds.value_or(hasBudget || untilScriptDone ? 1e300 : 10.0);
    const long long frames = options.frames.value_or(-1);

    int exitCode = 0;
    for (;;) {
        const double frameSeconds = 1.0 / runtime.time().EffectiveFrameRate();
        if (virtualClock) {
            virtualClock->Advance(frameSeconds);
        } else {
            const double due = runtime.time().unscaledTime() + frameSeconds;
            const double wait = due - runtime.time().UnscaledTimeNow();
            if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
        runtime.Step();
        if (!driver.Update(runtime) || (bot && !bot->Update(runtime))) {
            exitCode = 1;
            break;
        }
        if (runtime.application().quitRequested() || StopRequested()) break;
        if (untilScriptDone && driver.finished() && (!bot || bot->finished())) break;
        if (frames >= 0 && runtime.time().frameCount() >= frames) break;
        // The clock sums frame times, so allow for the rounding of that sum.
        if (runtime.time().unscaledTime() >= seconds - 1e-9) break;
    }
    session.Shutdown();
    engine::LogInfo("Headless run ended after " + std::to_string(runtime.time().frameCount()) +
                    " frames, " + std::to_string(runtime.time().unscaledTime()) + " s");
    return exitCode;
}

}  // namespace app
