/*
 * Turns the command line into a checked set of options and picks the sessions a shard plays.
 * Options that take a value are looked up in a table that pairs each with a reader, which checks
 * and stores the value, and a text saying what was expected. Plain switches are handled in the
 * loop itself. The first bad argument ends the parsing with a message, and checks that involve
 * several options wait until the whole line has been read.
 */
#include "app/simulate/simulate_options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <map>

#include "app/option_numbers.h"
#include "engine/log.h"

namespace simulate {

namespace {

using app::ReadInRange;
using app::WholeNumber;

// Limits how much of a bad argument is quoted back in an error message.
constexpr std::size_t kQuotedBytes = 64;

}  // namespace

// The ranges and defaults are written out by hand here, so a change to a limit or a default must
// be made in this text too.
std::string SimulateUsage() {
    return "Usage: hunt simulate [options]\n"
           "       hunt simulate merge [--report FILE] [--strict] REPORTS...\n"
           "  --sessions N          sessions to play, 1 to 1000000 (default 100)\n"
           "  --hours H             each session plays H hours (0.001 to 240; default: the\n"
           "                        profile's session lengths)\n"
           "  --seed N              the run's seed, 0 to 18446744073709551615 (default 1)\n"
           "  --profile FILE        the player profile (default assets/player-profile.json)\n"
           "  --devices FILE        the device mix (default assets/device-mix.json)\n"
           "  --ads-sandbox FILE    the ads sandbox (default assets/ads-sandbox.simulate.json)\n"
           "  --remote-config FILE  the remote values (default "
           "assets/remote-config.simulate.json)\n"
           "  --sweep KEY=V1|V2     run every session under each value (repeatable)\n"
           "  --report FILE         write the report as JSON\n"
           "  --timeline FILE.svg   draw one session's timeline\n"
           "  --timeline-session N  which session (default: the first one played)\n"
           "  --plots DIR           write SVG histograms of the main figures\n"
           "  --strict              exit 1 when a rule is broken\n"
           "  --shard I/N           play the I-th of N slices of the sessions (default 1/1)\n"
           "  --jobs N              sessions played at once, 1 to 1024 (default: every core)\n"
           "  --work DIR            where the sessions' data folders go (default: a temporary\n"
           "                        folder, removed unless a rule was broken)\n"
           "  --keep                keep the work folder\n"
           "  --no-progress         no progress bar on standard error\n";
}

// A repeated option overwrites its earlier value, except --sweep, which adds one more sweep each
// time.
engine::Result<SimulateOptions> ParseSimulateOptions(const std::vector<std::string>& arguments) {
    SimulateOptions o;
    std::size_t first = 0;
    // "merge" counts as the subcommand in first place alone; anywhere else it is an unknown option
    // or, after "merge" itself, the name of a report.
    if (!arguments.empty() && arguments[0] == "merge") {
        o.merge = true;
        first = 1;
    }
    // Makes a table entry for a path: the reader refuses an empty value, and the expected text is
    // left empty. The reader holds a reference into the options being filled, so the table mustn't
    // outlive them.
    const auto path = [](std::filesystem::path& into) {
        return std::make_pair(
            std::function<bool(const std::string&)>([&into](const std::string& v) {
                into = v;
                return !v.empty();
            }),
            std::string());
    };
    using Reader = std::pair<std::function<bool(const std::string&)>, std::string>;
    // Readers return just true or false, so the sweep's reader leaves its more exact reason here
    // for the error message.
    std::string sweepFailure;
    std::map<std::string, Reader> withValue = {
        {"--report", path(o.report)},
    };
    // Merging keeps --report as its one option with a value; the rest aren't in its table and end
    // as unknown options.
    if (!o.merge) {
        withValue.insert({
            {"--sessions",
             {[&](const std::string& v) { return ReadInRange(v, o.sessions, 1, kMaxSessions); },
              WholeNumber(1, kMaxSessions)}},
            {"--hours",
             {[&](const std::string& v) {
                  // Read into a local first, so the optional stays unset unless the number is
                  // good. An unset value means the profile's own session lengths.
                  double hours = 0;
                  if (!ReadInRange(v, hours, 0.001, kMaxHours)) return false;
                  o.hours = hours;
                  return true;
              },
              "a number of hours from 0.001 to 240"}},
            {"--seed",
             {[&](const std::string& v) {
                  return ReadInRange(v, o.seed, std::uint64_t{0},
                                     std::numeric_limits<std::uint64_t>::max());
              },
              "a whole number from 0 to 18446744073709551615"}},
            {"--profile", path(o.profile)},
            {"--devices", path(o.devices)},
            {"--ads-sandbox", path(o.adsSandbox)},
            {"--remote-config", path(o.remoteConfig)},
            {"--timeline", path(o.timeline)},
            {"--plots", path(o.plots)},
            {"--work", path(o.work)},
            {"--timeline-session",
             {[&](const std::string& v) {
                  int index = 0;
                  if (!ReadInRange(v, index, 0, kMaxSessions - 1)) return false;
                  o.timelineSession = index;
                  return true;
              },
              WholeNumber(0, kMaxSessions - 1)}},
            {"--jobs",
             {[&](const std::string& v) { return ReadInRange(v, o.jobs, 1, kMaxJobs); },
              WholeNumber(1, kMaxJobs)}},
            {"--shard",
             {[&](const std::string& v) {
                  // The count after the slash is read first, because it is the upper limit for the
                  // number before it: "3/4" is taken, "5/4" is refused, and so is "4", which has
                  // no slash.
                  const auto slash = v.find('/');
                  return slash != std::string::npos &&
                         ReadInRange(v.substr(slash + 1), o.shards, 1, kMaxSessions) &&
                         ReadInRange(v.substr(0, slash), o.shard, 1, o.shards);
              },
              "I/N, I from 1 to N, N from 1 to " + std::to_string(kMaxSessions)}},
            {"--sweep",
             {[&](const std::string& v) {
                  auto sweep = ParseSweep(v);
                  if (!sweep) {
                      sweepFailure = sweep.error();
                      return false;
                  }
                  o.sweeps.push_back(std::move(sweep).value());
                  return true;
              },
              ""}},
        });
    }
    for (std::size_t i = first; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--strict") {
            o.strict = true;
        } else if (argument == "--help" || argument == "-h") {
            o.help = true;
        } else if (!o.merge && argument == "--keep") {
            o.keep = true;
        } else if (!o.merge && argument == "--no-progress") {
            o.progress = false;
        } else if (const auto reader = withValue.find(argument); reader != withValue.end()) {
            // The next argument is taken as the value whatever it looks like, so "--report
            // --strict" names a report file "--strict" and doesn't turn strict on.
            if (i + 1 >= arguments.size()) return engine::Failure{argument + " needs a value"};
            const std::string& value = arguments[++i];
            if (!reader->second.first(value)) {
                // The reason is filled in by the sweep's reader alone, and any failed reader ends
                // the parsing right here, so it can't be left over from another option.
                if (!sweepFailure.empty()) {
                    return engine::Failure{"bad value for --sweep: " + sweepFailure};
                }
                // Options with an empty expected text, such as the paths, get the message without
                // the brackets.
                const std::string& expected = reader->second.second;
                return engine::Failure{"bad value for " + argument + ": '" +
                                       engine::OneLine(value, kQuotedBytes) + "'" +
                                       (expected.empty() ? "" : " (" + expected + ")")};
            }
        } else if (o.merge && argument.rfind("--", 0) != 0) {
            // While merging, a word that doesn't start with "--" is a report to read, and the
            // order given is kept.
            o.reports.emplace_back(argument);
        } else {
            return engine::Failure{"unknown option '" + engine::OneLine(argument, kQuotedBytes) +
                                   "'"};
        }
    }
    // Asking for help is allowed without reports.
    if (o.merge && o.reports.empty() && !o.help) {
        return engine::Failure{"merge needs the reports to merge"};
    }
    // Waits until the loop is done because --sessions may come after --timeline-session. Numbers
    // start at 0, so with the default 100 sessions 99 is the last one accepted.
    if (o.timelineSession && *o.timelineSession >= o.sessions) {
        return engine::Failure{"--timeline-session " + std::to_string(*o.timelineSession) +
                               " is not one of the " + std::to_string(o.sessions) +
                               " sessions (they are numbered from 0)"};
    }
    return o;
}

// Deals the sessions out in turn: 10 sessions in 4 shards give shard 2 the numbers 1, 5 and 9.
// Shards 1 to N together cover each session once, and a shard numbered above the session count
// gets none. Both numbers must be at least 1, as a step of 0 would never end the loop.
std::vector<int> ShardSessions(int sessions, int shard, int shards) {
    std::vector<int> indices;
    for (int i = shard - 1; i < sessions; i += shards) indices.push_back(i);
    return indices;
}

}  // namespace simulate
