/*
 * Steps a headless session on a virtual clock until a listener hears that the remote values were
 * updated or the time limit passes, then prints the catalogue as an aligned text table. The
 * listener passes its results to the waiting loop through captured locals. The table is read from
 * the manager while the session still runs, so shutdown comes after printing.
 */
#include "app/remote_values.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "app/session.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "remote/remote_config_catalogue.h"
#include "remote/remote_config_manager.h"

namespace app {

namespace {

using Halvane::RemoteData::RemoteConfigManager;

// Long texts (country lists, a promotion descriptor) are cut, so that a line stays readable.
constexpr std::size_t kShownValueBytes = 60;

std::string Shown(const std::string& text) {
    return engine::OneLine(text, kShownValueBytes);
}

}  // namespace

std::string RemoteValuesListing() {
    namespace remote = Halvane::RemoteData;
    RemoteConfigManager* manager = RemoteConfigManager::Instance();
    std::vector<std::vector<std::string>> rows = {{"key", "type", "default", "value", "source"}};
    for (const remote::CatalogueEntry& entry : remote::Catalogue()) {
        const auto parameter = manager->GetParameter(entry.name);
        // A name without a key is shown as its own text in parentheses, and a missing parameter
        // leaves the value cell empty, so each row has as many cells as the header.
        rows.push_back({entry.key ? std::string(*entry.key)
                                  : "(" + std::string(remote::NameText(entry.name)) + ")",
                        std::string(remote::TypeText(entry.type)),
                        entry.defaultValue ? Shown(remote::ValueText(*entry.defaultValue))
                                           : "(not registered)",
                        parameter ? Shown(remote::ValueText(parameter->Value)) : "",
                        std::string(remote::SourceText(manager->GetValueSource(entry.name)))});
    }
    // Widths count bytes and include the header row, so all rows are gathered before the first is
    // written.
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
    }
    std::string listing;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            listing += row[i];
            // A cell of 3 bytes in a column 7 wide gets 7 - 3 + 2 = 6 spaces; the last cell gets
            // none.
            if (i + 1 < row.size()) listing += std::string(widths[i] - row[i].size() + 2, ' ');
        }
        listing += '\n';
    }
    return listing;
}

int PrintRemoteValues(const Options& options) {
    engine::VirtualClock clock;
    Session session(options, clock);
    engine::Runtime& runtime = session.runtime();
    RemoteConfigManager* manager = RemoteConfigManager::Instance();
    int reports = 0;
    std::int32_t tries = 0;
    bool updated = false;
    int key = 0;
    // The address of key identifies this listener for removal. The lambda refers to locals, so it
    // must not outlive this function.
    manager->AddListener(&key, [&](bool isUpdatedValues, std::int32_t tryCount) {
        ++reports;
        updated = isUpdatedValues;
        tries = tryCount;
    });
    constexpr double kFrame = 1.0 / 30.0;
    // A report without updated values is counted but does not end the wait. At 30 frames a second,
    // 600 s is about 18000 steps.
    while (!updated && clock.Now() < kRemoteValuesWaitSeconds) {
        clock.Advance(kFrame);
        runtime.Step();
    }
    // One frame more, so that the log lines the report queued are written before the listing.
    clock.Advance(kFrame);
    runtime.Step();
    if (RemoteConfigManager* still = RemoteConfigManager::Existing()) still->RemoveListener(&key);
    const std::string within = std::to_string(static_cast<int>(kRemoteValuesWaitSeconds)) + " s";
    std::string heading;
    if (updated) {
        heading = "Remote values after report " + std::to_string(reports) +
                  " (isUpdatedValues true, tryCount " + std::to_string(tries) + "):\n";
    } else if (reports > 0) {
        heading = "No fetch succeeded within " + within + "; the values after report " +
                  std::to_string(reports) + " (isUpdatedValues false, tryCount " +
                  std::to_string(tries) + "):\n";
    } else {
        heading = "No remote report came within " + within + "; the values are the defaults:\n";
    }
    std::fputs((heading + RemoteValuesListing()).c_str(), stdout);
    std::fflush(stdout);
    const engine::Status saved = session.Shutdown();
    // A run without updated values gives 1 even if saving failed too.
    if (!updated) return 1;
    return saved ? 0 : 3;
}

}  // namespace app
