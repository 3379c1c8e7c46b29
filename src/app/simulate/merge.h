#pragma once
// `hunt simulate merge REPORTS...`: the reports of a run's shards (--shard i/n) joined into the
// report of the whole run. The reports must be of one run (the same seed, number of sessions,
// hours and variants); each session may come from one report only. A run's sessions all
// present, the merged report is exactly the one the unsharded run writes.

#include <filesystem>
#include <vector>

#include "app/simulate/report.h"
#include "engine/result.h"

namespace simulate {

// The largest report file `merge` reads.
inline constexpr std::uintmax_t kMaxReportBytes = 256 * 1024 * 1024;

engine::Result<Report> MergeReports(const std::vector<Report>& reports);

// Reads the files, merges them; the failure names the file or the mismatch.
engine::Result<Report> MergeReportFiles(const std::vector<std::filesystem::path>& files);

}  // namespace simulate
