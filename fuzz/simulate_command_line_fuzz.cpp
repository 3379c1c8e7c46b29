// The command line of `hunt simulate` on any bytes, split into arguments at NUL bytes: it gives
// options whose numbers are within the ranges the README documents (a shard within its count,
// the timeline's session among the sessions, sweeps of catalogue keys), or one printable line
// that names what it refused.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/simulate/simulate_options.h"
#include "fuzz_arguments.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> arguments = ArgumentsOf(data, size);
    const auto parsed = simulate::ParseSimulateOptions(arguments);
    if (!parsed) {
        const std::string& error = parsed.error();
        HUNT_FUZZ_CHECK(!error.empty() && error.size() <= 400, "a failure says why, briefly");
        for (const char c : error) {
            HUNT_FUZZ_CHECK(c != '\n' && c != '\r' && c != 0x7f, "a failure is one line");
        }
        return 0;
    }
    const simulate::SimulateOptions& o = *parsed;
    HUNT_FUZZ_CHECK(o.sessions >= 1 && o.sessions <= simulate::kMaxSessions, "--sessions");
    HUNT_FUZZ_CHECK(!o.hours || (*o.hours >= 0.001 && *o.hours <= simulate::kMaxHours),
                    "--hours in range");
    HUNT_FUZZ_CHECK(o.shards >= 1 && o.shard >= 1 && o.shard <= o.shards, "--shard I/N");
    HUNT_FUZZ_CHECK(o.jobs >= 0 && o.jobs <= simulate::kMaxJobs, "--jobs in range");
    HUNT_FUZZ_CHECK(
        !o.timelineSession || (*o.timelineSession >= 0 && *o.timelineSession < o.sessions),
        "the timeline's session is one of the sessions");
    HUNT_FUZZ_CHECK(!o.merge || !o.reports.empty() || o.help, "merge has reports");
    for (const auto& sweep : o.sweeps) {
        HUNT_FUZZ_CHECK(!sweep.values.empty() && sweep.values.size() <= simulate::kMaxSweepValues,
                        "a sweep has its values");
    }
    return 0;
}
