/*
 * Plays a session as a chain of child processes, each on a copy of the data folder the one before
 * it left. Planned launches are stretched or cut to fill the session's time, and more are drawn
 * while enough of it remains. When a child ends, its records tell which ad pacing was in force,
 * and both go to the rule check. The folder each launch started from is kept apart, and the replay
 * command is built on it. The first step that fails ends the session with the launches played so
 * far.
 */
#include "app/simulate/session_run.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <system_error>

#include "ads/ads_controller.h"
#include "ads/interstitial_gap.h"
#include "ads/remote_seconds.h"
#include "app/run_record.h"
#include "app/simulate/child_process.h"
#include "app/simulate/sandbox_file.h"
#include "app/stop_signal.h"
#include "engine/data_file.h"
#include "engine/number_format.h"
#include "engine/preferences.h"
#include "remote/firebase_remote_adapter.h"
#include "remote/remote_config_catalogue.h"

namespace simulate {

namespace {

// The records a launch writes: they stay with the launch, the rest of its folder carries over.
bool IsRecord(const std::filesystem::path& name) {
    // Matched on the file name alone, so a file of one of these names in a subfolder is left out
    // of the copy too.
    static const std::set<std::string> records = {"ads.jsonl", "analytics.jsonl",
                                                  app::kRunRecordName, kLaunchLog, kLaunchOut};
    return records.count(name.filename().string()) > 0;
}

// Copies the folder's files and folders but its records; links are left behind, as the game
// follows none of its own.
engine::Status CopyState(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    // A folder that already exists is no error here. With an empty source the work ends after
    // this, which gives the first launch an empty data folder.
    std::filesystem::create_directories(to, error);
    if (error) return engine::Failure{"couldn't make " + to.string() + ": " + error.message()};
    if (from.empty()) return {};
    // If the folder can't be opened, the iterator starts at its end: the loop body is skipped and
    // the error is reported after the loop.
    for (const auto& entry : std::filesystem::directory_iterator(from, error)) {
        if (IsRecord(entry.path())) continue;
        const auto target = to / entry.path().filename();
        // Tested before the folder and file tests, since those follow a link and would report what
        // it points to.
        if (entry.is_symlink(error)) continue;
        if (entry.is_directory(error)) {
            if (engine::Status copied = CopyState(entry.path(), target); !copied) return copied;
        } else if (entry.is_regular_file(error)) {
            std::filesystem::copy_file(entry.path(), target,
                                       std::filesystem::copy_options::overwrite_existing, error);
            if (error) {
                return engine::Failure{"couldn't copy " + entry.path().string() + ": " +
                                       error.message()};
            }
        }
    }
    if (error) return engine::Failure{"couldn't read " + from.string() + ": " + error.message()};
    return {};
}

// "Remove ads" bought: the preference the ads controller reads, set through the game's own
// store, which writes it as the game does.
engine::Status BuyRemoveAds(const std::filesystem::path& dataFolder) {
    engine::PreferenceStore store(dataFolder / "preferences.json");
    store.SetInt("RemoveAds", 1);
    return store.Save();
}

// The catalogue's default as text, in the form remote values come in, so both can go through the
// same parsing. A key that isn't listed, has no default, or has one that is neither text, a whole
// number nor a double gives empty text.
std::string CatalogueText(std::string_view key) {
    for (const auto& entry : Halvane::RemoteData::Catalogue()) {
        if (entry.key == key && entry.defaultValue) {
            if (const auto* text = std::get_if<std::string>(&*entry.defaultValue)) return *text;
            if (const auto* whole = std::get_if<std::int64_t>(&*entry.defaultValue)) {
                return std::to_string(*whole);
            }
            if (const auto* number = std::get_if<double>(&*entry.defaultValue)) {
                return engine::ShortestText(*number);
            }
        }
    }
    return {};
}

// Takes the text only if all of it is one number that fits: "12" gives 12, while "12s", " 12", an
// empty text or one too large for 64 bits gives the fallback.
std::int64_t WholeOr(const std::string& text, std::int64_t fallback) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

// The longest of the player's four ad habits, one per format. The rule check's patience is scaled
// by it, so a player who lingers on ads isn't held to a quick one's times.
double LongestHabit(const SessionPlan& plan) {
    return std::max({plan.interstitial.afterSeconds, plan.appOpen.afterSeconds,
                     plan.rewarded.afterSeconds, plan.banner.afterSeconds});
}

// Numbered("launch-", 3, ".start") gives "launch-3.start". RunSession and ReplayCommand both build
// folder names with it, so the two must keep the same stem and tail.
std::string Numbered(const char* stem, int n, const char* tail = "") {
    return std::string(stem) + std::to_string(n) + tail;
}

// A session's time left shorter than this plays no further launch; nor do more than kMaxLaunches.
constexpr double kShortestLaunch = 5;
// Bounds a session whose launches end almost at once: the time played would hardly grow, and the
// time left alone wouldn't stop the loop.
constexpr std::size_t kMaxLaunches = 1000;

}  // namespace

// Works out again, from the records, what the ads controller should have used, so that the check
// doesn't lean on the controller's own word. It needs the saved state from before the launch and
// the fetches made during it.
RulesInForce PacingInForce(const local_backend::RemoteConfigScript& remote,
                           const LaunchRecords& records) {
    // A folder with no saved count, as on a first launch, counts as 0 impressions.
    const auto saved = records.before.find("totalAdImp");
    const std::int32_t impressions = saved == records.before.end() ? 0 : saved->second;
    const auto fetched = std::find_if(records.fetches.begin(), records.fetches.end(),
                                      [](const RemoteFetch& f) { return f.succeeded; });
    // With no successful fetch the set stays empty, and each lookup below falls through to the
    // catalogue. Otherwise the values are those at the time of the first success, as a script can
    // change them over time.
    const local_backend::RemoteValues values = fetched == records.fetches.end()
                                                   ? local_backend::RemoteValues{}
                                                   : remote.ValuesAt(fetched->t);
    const auto value = [&values](std::string_view key) {
        const auto found = values.find(std::string(key));
        return found == values.end() ? CatalogueText(key) : found->second;
    };
    // The 7 applies when the catalogue's own threshold isn't a whole number. The result is in turn
    // the fallback for a remote threshold that can't be read.
    const std::int64_t defaultThreshold = WholeOr(CatalogueText("DecInterstImpAfter"), 7);
    // The controller starts from the catalogue's gap and takes the remote one when it reads.
    const auto gap = [&](const std::string& text, std::int64_t threshold, double fallback) {
        // When the text yields no gap, the fallback stands, cut to whole seconds.
        return static_cast<double>(Halvane::Ads::ChooseInterstitialGap(text, threshold, impressions)
                                       .seconds.value_or(static_cast<std::int32_t>(fallback)));
    };
    RulesInForce rules;
    // The first pass sets the catalogue's gap, which the second takes as its fallback. If the
    // first gives 60 and the remote text yields nothing, the gap stays 60, so the two must run in
    // this order.
    rules.gapSeconds = gap(CatalogueText("IntAdTimes"), defaultThreshold, 0);
    rules.gapSeconds =
        gap(value("IntAdTimes"), WholeOr(value("DecInterstImpAfter"), defaultThreshold),
            rules.gapSeconds);
    // Just -1 turns hiding on. Any other number, or text that isn't a whole number, leaves banners
    // up.
    rules.hideBanners = WholeOr(value("HideBannersOnFullScreenAd"), 0) == -1;
    // The controller keeps the gate it had for a value it refuses.
    rules.rewardSeconds = Halvane::Ads::AdsController::REWARD_DELAY;
    // A remote gate has to parse as a number and then pass the range check; failing either leaves
    // the controller's built-in delay in place.
    double reward = 0;
    if (Halvane::RemoteData::Adapters::FirebaseRemoteAdapter::InvariantParseDouble(
            value("RewardAdsTime"), reward)) {
        if (const auto checked = Halvane::Ads::CheckRemoteSeconds(reward, "RewardAdsTime")) {
            rules.rewardSeconds = *checked;
        }
    }
    return rules;
}

SessionResult RunSession(const SimulationInputs& inputs, int index,
                         const std::filesystem::path& folder) {
    SessionResult session;
    session.plan = PlanSession(inputs.profile, inputs.devices, inputs.seed, index, inputs.hours);
    const SessionPlan& plan = session.plan;
    std::error_code error;
    // Clears what an earlier run left under the same name. CopyState overwrites but doesn't
    // delete, so old files would otherwise mix into the new launches' folders.
    std::filesystem::remove_all(folder, error);
    const auto sandbox = folder / "sandbox.json";
    const auto device = folder / "device.json";
    // The sandbox and device files are written once, ahead of the loop, because each launch's
    // command line names them.
    if (engine::Status written = engine::WriteAtomically(
            sandbox, SessionSandboxText(inputs.sandbox, plan, inputs.remote.values));
        !written) {
        session.failure = written.error();
        return session;
    }
    if (engine::Status written = engine::WriteAtomically(device, plan.device + "\n"); !written) {
        session.failure = written.error();
        return session;
    }
    // Empty until a launch has been played, which makes the first CopyState create a bare folder.
    std::filesystem::path previous;
    // The session's time, launch after launch: the planned ones with what earlier ones left
    // unplayed, then more while time is left.
    double planned = 0;  // the planned launches' time so far
    double played = 0;   // the time the launches played
    // A stop signal reaches the launch playing (it ends as a quit does); no other starts.
    for (std::size_t i = 0; i < kMaxLaunches && !app::StopRequested(); ++i) {
        const int n = static_cast<int>(i) + 1;
        LaunchPlan launchPlan;
        if (i < plan.launches.size()) {
            launchPlan = plan.launches[i];
            planned += launchPlan.seconds;
            // The last planned launch aims at the session's full time rather than at the sum of
            // the launches.
            if (i + 1 == plan.launches.size()) planned = plan.seconds;
            // The length is what brings the total up to plan. With launches of 100 and 200 s in a
            // 300 s session, a first one that ended after 90 s makes the second 210 s. Lengths are
            // rounded to tenths, and 0.1 is the least when earlier launches ran over.
            launchPlan.seconds = std::max(0.1, std::round((planned - played) * 10) / 10);
        } else {
            // With 4.9 s left the session is over; with 5 s one more launch is drawn for the whole
            // remainder.
            if (plan.seconds - played < kShortestLaunch) break;
            launchPlan = DrawLaunch(inputs.profile, plan, static_cast<int>(i),
                                    std::round((plan.seconds - played) * 10) / 10);
        }
        const auto start = folder / Numbered("launch-", n, ".start");
        const auto data = folder / Numbered("launch-", n);
        // The purchase goes in before the second copy, so both the launch and its replay start
        // with it. The child runs on the data folder and leaves the start folder as it was.
        engine::Status ready = CopyState(previous, start);
        if (ready && launchPlan.adsFree) ready = BuyRemoveAds(start);
        if (ready) ready = CopyState(start, data);
        if (!ready) {
            session.failure = ready.error();
            return session;
        }
        LaunchResult launch;
        launch.plan = launchPlan;
        // A session's folders are the simulator's own scratch: a save needn't wait for the disk.
        launch.arguments = {"--headless",
                            "--data-dir",
                            data.string(),
                            "--scratch-data",
                            "--seed",
                            std::to_string(launchPlan.seed),
                            "--seconds",
                            engine::ShortestText(launchPlan.seconds),
                            "--autoplay",
                            "--levels",
                            std::to_string(launchPlan.levels),
                            "--ads-sandbox",
                            sandbox.string(),
                            "--device",
                            device.string()};
        if (!inputs.remoteConfig.empty()) {
            launch.arguments.insert(launch.arguments.end(),
                                    {"--remote-config", inputs.remoteConfig.string()});
        }
        if (const std::string script = launchPlan.Script(); !script.empty()) {
            launch.arguments.insert(launch.arguments.end(), {"--script", script});
        }
        // A child that couldn't be run ends the session here. One that ran and returned a nonzero
        // code goes on to the rule check, which is given that code.
        auto ran = RunChild(inputs.program, launch.arguments, data / kLaunchOut, data / kLaunchLog);
        if (!ran) {
            session.failure = ran.error();
            return session;
        }
        launch.exitCode = *ran;
        launch.records = LaunchRecords::Read(start, data);
        // Has to follow the reading of the records, since the gap depends on the saved impressions
        // and on when a fetch succeeded.
        const RulesInForce rules = PacingInForce(inputs.remote, launch.records);
        launch.gapSeconds = rules.gapSeconds;
        launch.hideBanners = rules.hideBanners;
        // The patience grows with the player's habits: a longest habit of 45 s gives 300 + 2 * 45
        // = 390 s.
        for (Violation& violation : CheckLaunch({.plan = launchPlan,
                                    .records = launch.records,
                                    .gapSeconds = launch.gapSeconds,
                                    .rewardSeconds = rules.rewardSeconds,
                                    .hideBanners = launch.hideBanners,
                                    .adPatience = 300 + 2 * LongestHabit(plan),
                                    .exitCode = launch.exitCode,
                                    .launch = n})) {
            session.violations.push_back(std::move(violation));
        }
        // A launch that left no end record counts for its planned length, so the session still
        // moves towards its end.
        played += launch.records.end ? launch.records.end->t : launchPlan.seconds;
        // Launch n sits at index n - 1, which ReplayCommand relies on when it looks up a launch by
        // number.
        session.launches.push_back(std::move(launch));
        previous = data;
    }
    return session;
}

std::string ReplayCommand(const SessionResult& session, int launch,
                          const std::filesystem::path& folder,
                          const std::filesystem::path& workFolder) {
    // A number outside the launches played, such as 0, gives an empty command.
    if (launch < 1 || launch > static_cast<int>(session.launches.size())) return {};
    const auto& arguments = session.launches[static_cast<std::size_t>(launch) - 1].arguments;
    // Paths inside the work folder are shown from it, so a report reads the same wherever its
    // run kept its files.
    const std::string work = workFolder.string() + "/";
    // The slash at the end of the prefix keeps a sibling folder out: with work folder /tmp/w,
    // "/tmp/w/variant-1" becomes "variant-1", but "/tmp/w2/x" stays whole.
    const auto shown = [&work](std::string word) {
        if (word.rfind(work, 0) == 0) word = word.substr(work.size());
        return word;
    };
    std::vector<std::string> words = {"hunt"};
    for (const std::string& word : arguments) words.push_back(shown(word));
    const std::string replay = shown((folder / "replay").string());
    // The replay plays on a fresh copy of the folder the launch started from.
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if (words[i] == "--data-dir") words[i + 1] = replay;
    }
    // The old replay folder goes first, because cp -r into a folder that exists would put the copy
    // inside it. The && stops the chain at the first command that fails.
    return ShellLine({"rm", "-rf", replay}) + " && " +
           ShellLine({"cp", "-r", shown((folder / Numbered("launch-", launch, ".start")).string()),
                      replay}) +
           " && " + ShellLine(words);
}

}  // namespace simulate
