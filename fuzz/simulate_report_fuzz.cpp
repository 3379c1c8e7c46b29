// The report reader of `hunt simulate merge` on any bytes: it refuses with one line, or gives a
// report that writes back to a text it reads again as the same report, so that merging never
// changes what a report says. Merging a report with itself is refused (every session twice),
// merging it alone gives it back with its sessions in order.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/simulate/merge.h"
#include "app/simulate/report.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto report = simulate::ParseReport(text, "fuzz");
    if (!report) {
        HUNT_FUZZ_CHECK(report.error().find('\n') == std::string::npos, "a one-line failure");
        return 0;
    }
    const std::string written = simulate::ReportJson(*report);
    const auto again = simulate::ParseReport(written, "fuzz");
    HUNT_FUZZ_CHECK(static_cast<bool>(again), "a written report reads back");
    HUNT_FUZZ_CHECK(simulate::ReportJson(*again) == written, "and writes the same");
    const auto alone = simulate::MergeReports({*report});
    if (alone) {
        for (const auto& variant : alone->variants) {
            for (std::size_t i = 1; i < variant.sessions.size(); ++i) {
                HUNT_FUZZ_CHECK(variant.sessions[i - 1].index < variant.sessions[i].index,
                                "sessions in order, each once");
            }
        }
        bool any = false;
        for (const auto& variant : report->variants) any = any || !variant.sessions.empty();
        HUNT_FUZZ_CHECK(!any || !simulate::MergeReports({*report, *report}),
                        "a session in two reports is refused");
    }
    return 0;
}
