// hunt: the game. Desktop by default; --headless runs it without a window. Only wiring lives
// here: the hosts (app/desktop_host.h, app/headless_host.h) run the game.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop_host.h"
#include "app/headless_host.h"
#include "app/lint_remote.h"
#include "app/options.h"
#include "app/remote_values.h"
#include "app/simulate/simulate_command.h"
#include "app/stop_signal.h"
#include "engine/data_file.h"
#include "engine/log.h"
#include "kits/touch/touch_binding_table.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // `hunt simulate ...` plays whole sessions, each launch a run of this program.
    if (!arguments.empty() && arguments.front() == "simulate") {
        return simulate::RunSimulateCommand({arguments.begin() + 1, arguments.end()});
    }
    if (!arguments.empty() && arguments.front() == "lint-remote") {
        return app::LintRemote({arguments.begin() + 1, arguments.end()});
    }
    const engine::Result<app::Options> parsed = app::ParseOptions(arguments);
    if (!parsed) {
        std::fprintf(stderr, "hunt: %s\n\n%s", parsed.error().c_str(), app::Usage().c_str());
        return 2;
    }
    app::Options options = *parsed;
    if (options.help) {
        std::fputs(app::Usage().c_str(), stdout);
        return 0;
    }
    if (options.bindings) {
        std::fputs(touch_controls::DescribeBindings().c_str(), stdout);
        return 0;
    }
    engine::SetSyncedWrites(!options.scratchData);

    // A log file that can't be written is a bad command line: the run would lose its record.
    std::shared_ptr<engine::FileSink> logFile;
    if (!options.logFile.empty()) {
        engine::Result<std::shared_ptr<engine::FileSink>> opened =
            engine::FileSink::Open(options.logFile);
        if (!opened) {
            std::fprintf(stderr, "hunt: --log-file: %s\n", opened.error().c_str());
            return 2;
        }
        logFile = *opened;
    }

    app::InstallStopSignalHandlers();
    auto& log = engine::Log::Get();
    log.AddSink(std::make_shared<engine::StderrSink>());
    if (logFile) log.AddSink(logFile);

    if (options.remoteValues) return app::PrintRemoteValues(options);

    if (!options.headless) {
        const engine::Result<int> desktop = app::RunDesktop(options);
        if (desktop) return *desktop;
        if (!options.screenshot.empty()) {
            std::fprintf(stderr, "hunt: no window for the screenshot: %s\n",
                         desktop.error().c_str());
            return 1;
        }
        // Without a display the game still plays: the bot takes the player's place.
        std::fprintf(stderr,
                     "hunt: no display (%s); playing headless instead (--headless --autoplay)\n",
                     desktop.error().c_str());
        options.headless = true;
        options.autoplay = true;
    }
    return app::RunHeadless(options);
}
