// The session simulator's costs, measured on this machine in one run (build/release/bench/
// hunt_simulate_bench [HOURS] [LONG_HOURS]; defaults 1 and 10):
//
//   - speed: one typical launch of a simulated session (the bot playing for HOURS on the
//     simulator's default sandbox, remote values and a roomy device, as `hunt simulate` starts
//     it), in simulated seconds per wall second and per processor second, beside the headless
//     frame cost of the same launch (its wall time over its frames) and the start of a launch
//     that plays nothing (the process's own start and end), which are what bound it: at 30
//     frames a second of game, a simulated second costs 30 frames;
//   - scaling: k launches at once on k cores (k = the machine's processors) against one alone,
//     each HOURS / 4 long: the wall time's ratio (target at most 1.25);
//   - memory: the peak resident memory of a launch of LONG_HOURS against one of HOURS (target:
//     flat, at most 1.1 times), so that nothing grows per level or per ad.
//
// Launches are child processes of the built `hunt` (next to this program's build folder), as the
// simulator runs them; their data folders are made under a temporary folder and removed.

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/simulate/child_process.h"
#include "app/simulate/launch_records.h"
#include "content/assets.h"

namespace {

struct Launch {
    double wallSeconds = 0;
    simulate::ChildUsage usage;
    long long frames = 0;
    double simulated = 0;
};

std::filesystem::path Hunt() {
    return std::filesystem::path(HUNT_BINARY);
}

Launch Play(const std::filesystem::path& folder, double seconds, std::uint32_t seed) {
    const auto assets = content::AssetsFolder();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "device.json")
        << R"({"simCountryIso":"us","SDK_INT":34,"maxMemory":536870912,"totalMemory":209715200,)"
           R"("freeMemory":104857600,"availMem":3221225472,"totalMem":6442450944})";
    const auto data = folder / "data";
    const std::vector<std::string> arguments = {"--headless",
                                                "--data-dir",
                                                data.string(),
                                                "--scratch-data",
                                                "--seed",
                                                std::to_string(seed),
                                                "--seconds",
                                                std::to_string(seconds),
                                                "--autoplay",
                                                "--levels",
                                                "1000000",
                                                "--ads-sandbox",
                                                (assets / "ads-sandbox.simulate.json").string(),
                                                "--remote-config",
                                                (assets / "remote-config.simulate.json").string(),
                                                "--device",
                                                (folder / "device.json").string()};
    std::filesystem::create_directories(data);
    Launch launch;
    const auto start = std::chrono::steady_clock::now();
    const auto ran = simulate::RunChild(Hunt(), arguments, data / simulate::kLaunchOut,
                                        data / simulate::kLaunchLog, &launch.usage);
    launch.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ran || *ran != 0) {
        std::fprintf(stderr, "hunt_simulate_bench: a launch failed (%s); its log: %s\n",
                     ran ? ("exit code " + std::to_string(*ran)).c_str() : ran.error().c_str(),
                     (data / simulate::kLaunchLog).c_str());
        std::exit(1);
    }
    const auto records = simulate::LaunchRecords::Read(data, data);
    if (records.end) {
        launch.frames = records.end->frames;
        launch.simulated = records.end->t;
    }
    return launch;
}

// A row with a target is marked ok or over; one without (what the figure above is made of) is
// marked "-".
void Row(const char* figure, const std::string& measured, const char* target, bool ok) {
    std::printf("| %-58s | %-34s | %-10s | %-4s |\n", figure, measured.c_str(), target,
                *target == '\0' ? "-"
                : ok            ? "ok"
                                : "over");
}

std::string Number(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const double hours = argc > 1 ? std::atof(argv[1]) : 1.0;
    const double longHours = argc > 2 ? std::atof(argv[2]) : 10.0;
    if (!(hours > 0 && longHours > 0)) {
        std::fprintf(stderr, "usage: hunt_simulate_bench [HOURS] [LONG_HOURS]\n");
        return 2;
    }
    char pattern[] = "/tmp/hunt-simulate-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::filesystem::path work = pattern;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("hunt simulate on %u processors, load average %.2f before\n\n", cores, load[0]);
    std::printf("| %-58s | %-34s | %-10s | %-4s |\n|%s|%s|%s|%s|\n", "figure", "measured", "target",
                "mark", std::string(60, '-').c_str(), std::string(36, '-').c_str(),
                std::string(12, '-').c_str(), std::string(6, '-').c_str());

    // Speed, beside the frame and the process start that bound it.
    const Launch idle = Play(work / "idle", 0, 1);
    const Launch typical = Play(work / "typical", hours * 3600, 1);
    const double perWall = typical.simulated / typical.wallSeconds;
    const double cpu = typical.usage.userSeconds + typical.usage.systemSeconds;
    Row("simulated s per wall s, one launch on one core", Number("%.0f", perWall), ">= 3600",
        perWall >= 3600);
    Row("simulated s per processor s of the launch", Number("%.0f", typical.simulated / cpu),
        ">= 3600", typical.simulated / cpu >= 3600);
    Row("  headless frame (wall / frames)",
        Number("%.1f us", typical.wallSeconds / static_cast<double>(typical.frames) * 1e6) +
            Number(" x %.0f frames", static_cast<double>(typical.frames)),
        "", true);
    Row("  a launch's start and end (a run of 0 s)", Number("%.0f ms", idle.wallSeconds * 1e3), "",
        true);
    Row("  the start's share of the launch's wall time",
        Number("%.2f %%", 100 * idle.wallSeconds / typical.wallSeconds), "", true);

    // Scaling: k at once against one alone.
    const double part = hours * 3600 / 4;
    const Launch alone = Play(work / "alone", part, 2);
    std::vector<Launch> together(cores);
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < cores; ++i) {
        threads.emplace_back(
            [&, i] { together[i] = Play(work / ("k-" + std::to_string(i)), part, 2); });
    }
    for (auto& thread : threads) thread.join();
    const double kWall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double ratio = kWall / alone.wallSeconds;
    Row(("wall time of " + std::to_string(cores) + " launches on " + std::to_string(cores) +
         " cores / of one alone")
            .c_str(),
        Number("%.2f", ratio) + Number(" (%.2f s / ", kWall) + Number("%.2f s)", alone.wallSeconds),
        "<= 1.25", ratio <= 1.25);

    // Memory over a long launch against a short one.
    const Launch shortRun = typical;
    const Launch longRun = Play(work / "long", longHours * 3600, 1);
    const double growth = static_cast<double>(longRun.usage.peakResidentKiB) /
                          static_cast<double>(shortRun.usage.peakResidentKiB);
    Row(("peak resident memory, " + Number("%g", longHours) + " h / " + Number("%g", hours) + " h")
            .c_str(),
        Number("%.3f", growth) +
            Number(" (%.1f MiB / ", static_cast<double>(longRun.usage.peakResidentKiB) / 1024.0) +
            Number("%.1f MiB)", static_cast<double>(shortRun.usage.peakResidentKiB) / 1024.0),
        "<= 1.1", growth <= 1.1);
    getloadavg(load, 3);
    std::printf("\nload average %.2f after\n", load[0]);
    std::filesystem::remove_all(work);
    return 0;
}
