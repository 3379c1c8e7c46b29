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
//   - beside the scaling, the same ratio for a plain loop that walks a table held in the core's
//     own cache: what the machine itself allows when all its processors are busy;
//   - memory: the peak resident memory of a launch of LONG_HOURS against one of HOURS (target:
//     flat, at most 1.1 times), so that nothing grows per level or per ad.
//
// Speed and scaling are the median of three rounds, as a launch's wall time varies from one to the
// next by a tenth or more. Launches are child processes of the built `hunt`, as the simulator runs
// them; their data folders are made under a temporary folder and removed.

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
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

constexpr int kRounds = 3;

template <class T, class Less>
T Median(std::vector<T> values, Less less) {
    std::sort(values.begin(), values.end(), less);
    return values[values.size() / 2];
}

double MedianOf(std::vector<double> values) {
    return Median(std::move(values), std::less<double>());
}

// The wall time of `run` for `k` copies at once on threads of their own.
template <class Run>
double Together(unsigned k, Run run) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < k; ++i) threads.emplace_back([&run, i] { run(i); });
    for (auto& thread : threads) thread.join();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::atomic<std::uint32_t> gWalkEnd{0};

// A loop of plain C++ that no program can do without: a walk over a table of 128 KiB, well
// inside a core's own cache, one step depending on the last. Its seconds for `steps` steps.
double PlainWalk(std::size_t steps) {
    constexpr std::size_t kSlots = 128 * 1024 / sizeof(std::uint32_t);
    std::vector<std::uint32_t> next(kSlots);
    // One cycle through every slot, in a scattered order (an odd stride).
    for (std::size_t i = 0; i < kSlots; ++i) {
        next[i] = static_cast<std::uint32_t>((i + 40503) % kSlots);
    }
    const auto start = std::chrono::steady_clock::now();
    std::uint32_t at = 0;
    for (std::size_t i = 0; i < steps; ++i) at = next[at];
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Kept, so that the walk is not optimised away.
    gWalkEnd.store(at, std::memory_order_relaxed);
    return seconds;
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
    std::vector<Launch> typicals;
    for (int round = 0; round < kRounds; ++round) {
        typicals.push_back(Play(work / "typical", hours * 3600, 1));
    }
    const Launch typical = Median(
        typicals, [](const Launch& a, const Launch& b) { return a.wallSeconds < b.wallSeconds; });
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

    // Scaling: k at once against one alone, and the plain walk's the same way, in turns.
    const double part = hours * 3600 / 4;
    // Some tenths of a second, whatever the launches' length, so that starting threads is lost in
    // it.
    constexpr std::size_t steps = 100'000'000;
    std::vector<double> ratios, aloneWalls, kWalls, walkRatios;
    for (int round = 0; round < kRounds; ++round) {
        const double alone = Play(work / "alone", part, 2).wallSeconds;
        const double kWall =
            Together(cores, [&](unsigned i) { Play(work / ("k-" + std::to_string(i)), part, 2); });
        aloneWalls.push_back(alone);
        kWalls.push_back(kWall);
        ratios.push_back(kWall / alone);
        const double walkAlone = PlainWalk(steps);
        walkRatios.push_back(Together(cores, [&](unsigned) { PlainWalk(steps); }) / walkAlone);
    }
    const double ratio = MedianOf(ratios);
    Row(("wall time of " + std::to_string(cores) + " launches on " + std::to_string(cores) +
         " cores / of one alone")
            .c_str(),
        Number("%.2f", ratio) + Number(" (%.2f s / ", MedianOf(kWalls)) +
            Number("%.2f s)", MedianOf(aloneWalls)),
        "<= 1.25", ratio <= 1.25);
    Row(("  the same for a plain in-cache loop, " + std::to_string(cores) + " at once").c_str(),
        Number("%.2f", MedianOf(walkRatios)), "", true);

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
