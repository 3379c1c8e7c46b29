/*
 * Joins reports of parts of one run into one report. MergeReportFiles reads and parses all files
 * first, then MergeReports checks that they belong together, collects their sessions variant by
 * variant and puts them in order. The first failure ends the merge, with no partial result.
 */
#include "app/simulate/merge.h"

#include <algorithm>
#include <set>

#include "engine/data_file.h"

namespace simulate {

engine::Result<Report> MergeReports(const std::vector<Report>& reports) {
    if (reports.empty()) return engine::Failure{"no reports to merge"};
    // The first report serves as the pattern for the run's figures and variants. Its sessions are
    // cleared because the loop below adds them again with the others'; left in, they would all
    // count as duplicates.
    Report merged = reports.front();
    for (auto& variant : merged.variants) variant.sessions.clear();
    for (std::size_t r = 0; r < reports.size(); ++r) {
        const Report& report = reports[r];
        const std::string which = "report " + std::to_string(r + 1);
        // The number of variants must be equal before the loop below uses one index for both
        // lists. Variants are matched by position, so they must also come in the same order.
        if (report.seed != merged.seed || report.sessions != merged.sessions ||
            report.hours != merged.hours || report.variants.size() != merged.variants.size()) {
            return engine::Failure{which +
                                   " is of another run (its seed, sessions, hours or "
                                   "variants differ from the first report's)"};
        }
        for (std::size_t v = 0; v < report.variants.size(); ++v) {
            const Variant& variant = report.variants[v];
            Variant& into = merged.variants[v];
            if (variant.name != into.name || variant.remote != into.remote) {
                return engine::Failure{which + " has the variant '" + variant.name +
                                       "' where the first report has '" + into.name + "'"};
            }
            into.sessions.insert(into.sessions.end(), variant.sessions.begin(),
                                 variant.sessions.end());
        }
    }
    for (auto& variant : merged.variants) {
        // Sorting by index makes the result independent of the order in which the reports were
        // given.
        std::sort(
            variant.sessions.begin(), variant.sessions.end(),
            [](const SessionSummary& a, const SessionSummary& b) { return a.index < b.index; });
        // A new set for each variant, as the same index rightly occurs once in every variant.
        std::set<int> seen;
        for (const auto& session : variant.sessions) {
            // A run of 10 sessions has the indexes 0 to 9. An index that no report holds is not a
            // failure here.
            if (session.index < 0 || session.index >= merged.sessions) {
                return engine::Failure{"session " + std::to_string(session.index) +
                                       " is outside the run's " + std::to_string(merged.sessions) +
                                       " sessions"};
            }
            if (!seen.insert(session.index).second) {
                return engine::Failure{"session " + std::to_string(session.index) + " of '" +
                                       variant.name + "' is in more than one report"};
            }
        }
    }
    return merged;
}

engine::Result<Report> MergeReportFiles(const std::vector<std::filesystem::path>& files) {
    std::vector<Report> reports;
    for (const auto& file : files) {
        auto text = engine::ReadCapped(file, kMaxReportBytes);
        if (!text) return engine::Failure{file.string() + ": " + text.error()};
        auto report = ParseReport(*text, file.string());
        // The error is passed on as it is, since ParseReport was given the file's name to put in
        // it.
        if (!report) return engine::Failure{report.error()};
        reports.push_back(std::move(report).value());
    }
    return MergeReports(reports);
}

}  // namespace simulate
