#pragma once
// The report of `hunt simulate`: every session's figures and violations, per variant of the
// remote values (one without --sweep), and per figure its spread over the sessions (mean,
// minimum, 5th, 50th and 95th percentile, maximum). As JSON (`--report FILE`) it holds the
// sessions themselves, so that reports of shards merge into exactly the report of the whole
// run (merge.h); nothing in it depends on the machine, the work folder or the number of jobs.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/simulate/invariants.h"
#include "app/simulate/session_figures.h"

namespace simulate {

inline constexpr int kReportVersion = 1;

struct ReportViolation {
    std::string rule;
    int launch = 0;
    double t = 0;
    std::string what;
    std::string replay;  // run from the work folder
    friend bool operator==(const ReportViolation&, const ReportViolation&) = default;
};

struct SessionSummary {
    int index = 0;
    std::uint64_t seed = 0;
    std::string country, memory;
    Figures figures;
    std::vector<ReportViolation> violations;
    friend bool operator==(const SessionSummary&, const SessionSummary&) = default;
};

struct Spread {
    int sessions = 0;  // the sessions that have the figure
    double mean = 0, min = 0, p5 = 0, p50 = 0, p95 = 0, max = 0;
    friend bool operator==(const Spread&, const Spread&) = default;
};

struct Variant {
    std::string name;                           // "IntAdTimes=10,45 DecInterstImpAfter=3"
    std::map<std::string, std::string> remote;  // the values the sweep set
    std::vector<SessionSummary> sessions;       // by index
    friend bool operator==(const Variant&, const Variant&) = default;
};

struct Report {
    std::uint64_t seed = 0;
    int sessions = 0;             // in the whole run, every shard's
    std::optional<double> hours;  // --hours, when given
    std::vector<Variant> variants;
    friend bool operator==(const Report&, const Report&) = default;
};

std::map<std::string, Spread> Spreads(const Variant& variant);

std::string ReportJson(const Report& report);
// A report's JSON, as ReportJson writes it; a text that is not one fails with a line saying why.
engine::Result<Report> ParseReport(std::string_view text, std::string_view name);

// The summary table: a row per figure, a column per variant ("p50 (p5 - p95)"), then the first
// kViolationsShown violations, each with its session's seed, moment and replay, and the count
// of each rule's.
inline constexpr int kViolationsShown = 10;
std::string ReportTable(const Report& report);

}  // namespace simulate
