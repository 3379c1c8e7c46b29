/*
 * Runs the whole simulation: it checks the options and input files, prepares one remote-config
 * file per variant, and has a pool of threads play each session under each variant. The threads
 * take jobs from a shared counter and put each summary in a slot set aside for it, so the results
 * keep the job order whichever ends first. After the threads are joined, the summaries become the
 * report, the plots and the timeline. Folders of sessions that broke a rule are kept for replay,
 * the others removed unless asked for. Merging takes a shorter path: it reads finished reports and
 * goes straight to the output.
 */
#include "app/simulate/simulate_command.h"

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

#include "app/simulate/child_process.h"
#include "app/simulate/histogram_svg.h"
#include "app/simulate/json_text.h"
#include "app/simulate/merge.h"
#include "app/simulate/progress_bar.h"
#include "app/simulate/report.h"
#include "app/simulate/session_figures.h"
#include "app/simulate/session_run.h"
#include "app/simulate/simulate_options.h"
#include "app/simulate/timeline_build.h"
#include "app/simulate/timeline_svg.h"
#include "app/stop_signal.h"
#include "content/assets.h"
#include "engine/data_file.h"
#include "sdk/ads/sandbox_config.h"
#include "sdk/backend/remote_config_file.h"

#include <nlohmann/json.hpp>

namespace simulate {

namespace {

// The figures drawn by --plots, with their units.
struct Plot {
    // The key looked up in a session's figures, and also the plot's file name. A key that no
    // session has gives a histogram without values.
    const char* figure;
    const char* title;
    const char* unit;
};
constexpr Plot kPlots[] = {
    {"admob.interstitial.impressionsPerHour", "interstitials per session-hour", "per hour"},
    {"admob.rewarded.impressionsPerHour", "rewarded ads per session-hour", "per hour"},
    {"admob.appOpen.impressionsPerHour", "app-open ads per session-hour", "per hour"},
    {"admob.interstitial.paidPerHour", "interstitial paid value per session-hour", "per hour"},
    {"banner.onScreenShare", "share of the session with a banner on screen", "share"},
    {"interstitial.gapMin", "shortest gap between interstitials", "s"},
    {"levels.played", "levels played per session", "levels"},
    {"coins.earned", "coins earned per session", "coins"},
    {"analytics.eventsPerHour", "analytics events per session-hour", "per hour"},
    {"remote.attempts", "remote-config fetches per session", "fetches"},
    {"memory.Critical", "seconds in the Critical memory state", "s"},
};

// A path the user gave is returned as it is, with no check that it exists; the loader that opens
// it reports a bad one.
std::filesystem::path OrAsset(const std::filesystem::path& given, const char* asset) {
    return given.empty() ? content::AssetsFolder() / asset : given;
}

// Returns the code it is given, so that a caller can print the reason and leave in one statement.
int Fail(const std::string& why, int code) {
    std::fprintf(stderr, "hunt simulate: %s\n", why.c_str());
    return code;
}

engine::Status Write(const std::filesystem::path& file, const std::string& text) {
    return engine::WriteAtomically(file, text);
}

// The total over each variant and session. Sessions that couldn't be played count too, as
// Summarize enters their failure as a violation.
int Violations(const Report& report) {
    int count = 0;
    for (const auto& variant : report.variants) {
        for (const auto& session : variant.sessions) {
            count += static_cast<int>(session.violations.size());
        }
    }
    return count;
}

// The report's table on standard output, the report's file; the exit code.
int Finish(const Report& report, const SimulateOptions& options) {
    // The table is printed before the file is written, so a report that can't be saved still shows
    // its results.
    std::fputs(ReportTable(report).c_str(), stdout);
    if (!options.report.empty()) {
        if (engine::Status written = Write(options.report, ReportJson(report)); !written) {
            return Fail(written.error(), 1);
        }
    }
    // A failed write has already returned 1 above. Without --strict, broken rules show in the
    // report but leave the exit code at 0.
    return options.strict && Violations(report) > 0 ? 1 : 0;
}

// Reports that can't be merged are bad input, hence code 2. From there on, --report and --strict
// act as they do after a played run.
int Merge(const SimulateOptions& options) {
    auto merged = MergeReportFiles(options.reports);
    if (!merged) return Fail(merged.error(), 2);
    return Finish(*merged, options);
}

engine::Result<std::filesystem::path> MakeWorkFolder(const SimulateOptions& options) {
    std::error_code error;
    if (!options.work.empty()) {
        std::filesystem::create_directories(options.work, error);
        if (error) return engine::Failure{"couldn't make " + options.work.string()};
        // Made absolute because the sessions' paths are built on it and handed to child processes,
        // and because ReplayCommand shortens them by comparing text with this same path.
        return std::filesystem::absolute(options.work, error);
    }
    // mkdtemp replaces the six X's in place, so the text must be writable and long-lived enough to
    // be read back: after the call it holds the new folder's name.
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / "hunt-simulate-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return engine::Failure{"couldn't make a temporary folder"};
    return std::filesystem::path(pattern);
}

// The remote-config file of a variant: the given one, with the variant's values over it,
// written into the variant's folder.
engine::Result<std::filesystem::path> VariantRemoteConfig(const std::filesystem::path& given,
                                                          const RemoteVariant& variant,
                                                          const std::filesystem::path& folder) {
    std::error_code error;
    // With nothing to change, the given file itself is used and no copy is written.
    if (variant.values.empty()) return std::filesystem::absolute(given, error);
    auto document = ParseFile(given, local_backend::kMaxRemoteConfigBytes);
    if (!document) return engine::Failure{document.error()};
    // The document passes through text to get from one JSON type to the other. If its top level
    // isn't an object, the variant's values start from an empty one.
    nlohmann::json file = document->IsObject() ? nlohmann::json::parse(JsonText(*document))
                                               : nlohmann::json::object();
    // A value replaces the file's entry of the same key or adds a new one; the other entries stay
    // as they were.
    for (const auto& [key, value] : variant.values) file[key] = value;
    const auto written = folder / "remote-config.json";
    if (engine::Status ok = Write(written, file.dump(1) + "\n"); !ok) {
        return engine::Failure{ok.error()};
    }
    return written;
}

// One session to play: the position of its variant in the list of runs, and the session's own
// number, which may start above 0 and skip in a sharded run.
struct Job {
    std::size_t variant = 0;
    int index = 0;
};

// What the workers share for one variant. The inputs are set before the threads start and then
// just read; the summaries are written, each to its own slot.
struct VariantRun {
    RemoteVariant remote;
    SimulationInputs inputs;
    std::filesystem::path folder;
    std::vector<SessionSummary> sessions;  // in the order of the jobs
};

// Session 7 gives "session-000007". Six digits hold the highest session number, 999999, so the
// names sort in the order of the sessions.
std::string SessionFolderName(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "session-%06d", index);
    return name;
}

// Reduces a played session to what the report needs, with a replay command beside each violation.
// It reads the result's plan, launches and failure, so it must run before the result is moved
// away.
SessionSummary Summarize(const SessionResult& result, const std::filesystem::path& folder,
                         const std::filesystem::path& work) {
    SessionSummary summary;
    summary.index = result.plan.index;
    summary.seed = result.plan.seed;
    summary.country = result.plan.country;
    summary.memory = result.plan.memory;
    summary.figures = SessionFigures(result);
    for (const Violation& v : result.violations) {
        summary.violations.push_back(
            {v.rule, v.launch, v.t, v.what, ReplayCommand(result, v.launch, folder, work)});
    }
    // A session that stopped early is entered as a violation of the "exit" rule with launch 0 and
    // no replay command. That makes it count under --strict and keeps its folder.
    if (!result.failure.empty()) {
        summary.violations.push_back(
            {"exit", 0, 0, "the session could not be played: " + result.failure, ""});
    }
    // Set after the failure is added, so the figure counts it as well.
    summary.figures["violations"] = static_cast<double>(summary.violations.size());
    return summary;
}

engine::Status WritePlots(const Report& report, const std::filesystem::path& folder) {
    for (std::size_t v = 0; v < report.variants.size(); ++v) {
        const Variant& variant = report.variants[v];
        // A single variant's plots go straight into the folder. With more, each gets its own,
        // numbered from 1 like the variants' work folders, so equal file names don't overwrite
        // each other.
        const auto into =
            report.variants.size() == 1 ? folder : folder / ("variant-" + std::to_string(v + 1));
        for (const Plot& plot : kPlots) {
            Histogram histogram;
            histogram.title =
                std::string(plot.title) + (report.variants.size() == 1 ? "" : ", " + variant.name);
            histogram.unit = plot.unit;
            for (const auto& session : variant.sessions) {
                // A session without the figure is left out of the histogram rather than counted as
                // 0.
                const auto found = session.figures.find(plot.figure);
                if (found != session.figures.end()) histogram.values.push_back(found->second);
            }
            const auto file = into / (std::string(plot.figure) + ".svg");
            if (engine::Status written = Write(file, HistogramSvg(histogram)); !written) {
                return written;
            }
        }
    }
    return {};
}

}  // namespace

// Bad options and unusable input are turned down with code 2 before any session is played. Later
// failures, such as a stop or an output that can't be written, give 1.
int RunSimulateCommand(const std::vector<std::string>& arguments) {
    auto parsed = ParseSimulateOptions(arguments);
    if (!parsed) return Fail(parsed.error() + "\n\n" + SimulateUsage(), 2);
    const SimulateOptions& options = *parsed;
    if (options.help) {
        std::fputs(SimulateUsage().c_str(), stdout);
        return 0;
    }
    // Merging leaves before the profile, devices and sandbox are loaded, as it plays nothing.
    if (options.merge) return Merge(options);

    SimulationInputs base;
    auto profile = LoadPlayerProfile(OrAsset(options.profile, "player-profile.json"));
    if (!profile) return Fail(profile.error(), 2);
    base.profile = *profile;
    auto devices = LoadDeviceMix(OrAsset(options.devices, "device-mix.json"));
    if (!devices) return Fail(devices.error(), 2);
    base.devices = *devices;
    auto sandbox = ParseFile(OrAsset(options.adsSandbox, "ads-sandbox.simulate.json"),
                             ads_sandbox::kMaxFileBytes);
    if (!sandbox) return Fail(sandbox.error(), 2);
    base.sandbox = *sandbox;
    base.hours = options.hours;
    base.seed = options.seed;
    base.program = SelfExecutable();
    const auto remoteConfig = OrAsset(options.remoteConfig, "remote-config.simulate.json");
    auto variants = Variants(options.sweeps);
    if (!variants) return Fail(variants.error(), 2);
    const std::vector<int> indices = ShardSessions(options.sessions, options.shard, options.shards);
    // Falls back to the first session of this shard, which need not be session 0: shard 2/4 starts
    // at 1. A shard can be empty when there are more shards than sessions.
    const int timelineSession =
        options.timelineSession.value_or(indices.empty() ? 0 : indices.front());
    // Checked here so that a wrong number fails at once and not after a long run.
    if (!options.timeline.empty() &&
        std::find(indices.begin(), indices.end(), timelineSession) == indices.end()) {
        return Fail("--timeline-session " + std::to_string(timelineSession) +
                        " is not played by this shard",
                    2);
    }
    // Made after the checks above, so their failures leave no folder behind.
    auto work = MakeWorkFolder(options);
    if (!work) return Fail(work.error(), 2);

    std::vector<VariantRun> runs;
    for (std::size_t v = 0; v < variants->size(); ++v) {
        VariantRun run;
        run.remote = (*variants)[v];
        run.folder = *work / ("variant-" + std::to_string(v + 1));
        run.inputs = base;
        auto file = VariantRemoteConfig(remoteConfig, run.remote, run.folder);
        if (!file) return Fail(file.error(), 2);
        run.inputs.remoteConfig = *file;
        // Read from the same file that the children are given, so the rule check and the game work
        // from the same values.
        run.inputs.remote = local_backend::ReadRemoteConfigFile(*file);
        runs.push_back(std::move(run));
    }

    // Jobs are laid out variant by variant in equal blocks, one entry per index; the slot
    // calculation in the worker depends on this order.
    std::vector<Job> jobs;
    for (std::size_t v = 0; v < runs.size(); ++v) {
        for (int index : indices) jobs.push_back({v, index});
        // Sized before the threads start and not resized while they run. Each job writes a
        // different element, so the summaries need no lock.
        runs[v].sessions.resize(indices.size());
    }
    std::optional<SessionResult> pictured;
    std::mutex picturedMutex;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> keepWork{options.keep};
    ProgressBar progress(static_cast<int>(jobs.size()), options.progress);
    app::InstallStopSignalHandlers();
    const auto worker = [&] {
        // Taking a number and raising the counter is one atomic step, so no two threads get the
        // same job. A stop request keeps further jobs from starting.
        for (std::size_t j = next++; j < jobs.size() && !app::StopRequested(); j = next++) {
            const Job& job = jobs[j];
            VariantRun& run = runs[job.variant];
            const auto folder = run.folder / SessionFolderName(job.index);
            SessionResult result = RunSession(run.inputs, job.index, folder);
            // Subtracts the blocks of the earlier variants: with 3 indices, job 4 belongs to
            // variant 1 and lands in slot 4 - 1 * 3 = 1.
            const std::size_t slot = j - job.variant * indices.size();
            run.sessions[slot] = Summarize(result, folder, *work);
            // The timeline comes from the first variant. The result is moved, not copied, which is
            // why the summary is taken first.
            if (job.variant == 0 && job.index == timelineSession) {
                std::lock_guard lock(picturedMutex);
                pictured = std::move(result);
            }
            // A session that kept the rules leaves nothing to replay.
            if (run.sessions[slot].violations.empty() && !options.keep) {
                std::error_code error;
                std::filesystem::remove_all(folder, error);
            } else {
                // Set for a broken rule or --keep. One such session is enough to spare the work
                // folder at the end, since its replay commands run from there.
                keepWork = true;
            }
            progress.SessionDone();
        }
    };
    // hardware_concurrency may return 0 when the count isn't known; one thread is used then.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // No more threads than jobs, so an empty shard starts none and goes on to an empty report.
    const std::size_t threads = std::min<std::size_t>(
        jobs.size(), options.jobs > 0 ? static_cast<std::size_t>(options.jobs) : cores);
    std::vector<std::thread> workers;
    for (std::size_t t = 0; t < threads; ++t) workers.emplace_back(worker);
    // After the joins the summaries and the pictured session are read without a lock.
    for (auto& thread : workers) thread.join();
    // A stopped run has slots that may never have been filled, so no report is made from it. A
    // temporary folder is removed unless --keep was given; a folder named with --work is left
    // alone.
    if (app::StopRequested()) {
        if (options.work.empty() && !options.keep) {
            std::error_code error;
            std::filesystem::remove_all(*work, error);
        }
        return Fail("stopped before every session was played", 1);
    }

    Report report;
    report.seed = options.seed;
    report.sessions = options.sessions;
    report.hours = options.hours;
    for (const VariantRun& run : runs) {
        report.variants.push_back({run.remote.name, run.remote.values, run.sessions});
    }
    if (!options.timeline.empty()) {
        if (!pictured) return Fail("the timeline's session was not played in this shard", 1);
        if (engine::Status written =
                Write(options.timeline, TimelineSvg(SessionTimeline(*pictured)));
            !written) {
            return Fail(written.error(), 1);
        }
    }
    if (!options.plots.empty()) {
        if (engine::Status written = WritePlots(report, options.plots); !written) {
            return Fail(written.error(), 1);
        }
    }
    // The exit code is settled before the clean-up, which ignores its own errors and so can't
    // change it.
    const int code = Finish(report, options);
    if (keepWork) {
        std::fprintf(stderr,
                     "hunt simulate: the sessions' folders are kept in %s; replay "
                     "commands run from there\n",
                     work->c_str());
    } else {
        // Only what this run made: its variants' folders, and the work folder when it is a
        // temporary one.
        std::error_code error;
        for (const VariantRun& run : runs) std::filesystem::remove_all(run.folder, error);
        if (options.work.empty()) std::filesystem::remove_all(*work, error);
    }
    return code;
}

}  // namespace simulate
