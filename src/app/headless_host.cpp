/*
 * Builds one windowless run from the options and hands it to the shared frame loop, whose result
 * is the exit code. The script is parsed first, so a bad one returns 2 before a clock or session
 * exists. The session then borrows the clock, and the loop borrows the session's runtime, the
 * driver, the bot and the record, all locals that outlive it.
 */
#include "app/headless_host.h"

#include <memory>
#include <optional>

#include "app/autoplay_bot.h"
#include "app/run_loop.h"
#include "app/run_record.h"
#include "app/scripted_driver.h"
#include "app/session.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "sdk/backend/local_backend.h"

namespace app {

int RunHeadless(const Options& options) {
    ScriptedDriver driver;
    if (const engine::Status script = driver.Parse(options.script); !script) {
        engine::LogError(script.error());
        return 2;
    }

    std::unique_ptr<engine::Clock> clock;
    // Stays null on the real clock; the log line below and the loop are told by it which clock
    // runs.
    engine::VirtualClock* virtualClock = nullptr;
    if (options.realClock) {
        clock = std::make_unique<engine::RealClock>();
    } else {
        auto owned = std::make_unique<engine::VirtualClock>();
        // The raw pointer is taken before the move, which changes the owner but not the object's
        // address.
        virtualClock = owned.get();
        clock = std::move(owned);
    }

    Session session(options, *clock);
    engine::Runtime& runtime = session.runtime();
    driver.SetPushSink([&session](const std::string& message) {
        return session.backend().localMessaging().Push(message);
    });
    engine::LogInfo(std::string("Headless run on the ") + (virtualClock ? "virtual" : "real") +
                    " clock, data in " + runtime.application().dataFolder().string());

    std::optional<AutoplayBot> bot;
    if (options.autoplay) bot.emplace(AutoplayBot::Options{options.levels, options.autoplayIdle});
    RunRecord record(runtime);
    const RunLoop loop{.host = Host::Headless,
                       .runtime = runtime,
                       .virtualClock = virtualClock,
                       .driver = driver,
                       .bot = bot ? &*bot : nullptr,
                       .record = &record};
    return loop.Run(BudgetFor(options, Host::Headless));
}

}  // namespace app
