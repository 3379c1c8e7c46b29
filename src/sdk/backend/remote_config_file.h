#pragma once
// The local backend's remote values and the script of its remote-configuration service, as the
// file given with --remote-config holds them:
//
//   {
//     "IntAdTimes": "5,30",            a key and the value the server holds for it: a text, a
//     "DecInterstImpAfter": 3,         number or a boolean, stored as the service stores text
//     "$service": {                    optional: how the service behaves
//       "fetchSeconds": 0.5,           how long a fetch takes on the run's clock (0 to 3600)
//       "failFirst": 2,                how many fetches that reach the server fail first
//       "failWith": "error",           how: "error", "throttled" or "other"
//       "throttleSeconds": 60,         after a throttled failure, how long fetches are refused
//       "changes": [                   values the server holds from a moment of the run on
//         {"at": 30, "values": {"ShowMiniGame": true}}
//       ]
//     }
//   }
//
// The file is hostile: it is read only up to its cap, and a file that can't be read or is not
// JSON counts as no remote values, every fetch succeeding; a value or a setting that is not what
// it must be is left out with a warning and the rest is kept.

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"
#include "platform/backend_sdk.h"

namespace local_backend {

// No remote-config file is read beyond this size; a larger one is refused as a whole.
inline constexpr std::size_t kMaxRemoteConfigBytes = 1024 * 1024;
// Caps on what one file may hold; whatever lies beyond is left out with a warning.
inline constexpr std::size_t kMaxRemoteKeys = 1000;
inline constexpr std::size_t kMaxRemoteKeyBytes = 256;
inline constexpr std::size_t kMaxRemoteValueBytes = 64 * 1024;
inline constexpr std::size_t kMaxRemoteChanges = 100;

// Key to value text, as the service stores remote values.
using RemoteValues = std::map<std::string, std::string>;

struct RemoteConfigScript {
    // What the server holds from the start of the run.
    RemoteValues values;
    // Seconds on the clock from a fetch's start to its completion.
    double fetchSeconds = 0.5;
    // The first `failFirst` fetches that reach the server fail with `failWith` (Error or
    // Throttled; Invalid is a failure of any other kind).
    int failFirst = 0;
    backend_sdk::FetchFailureReason failWith = backend_sdk::FetchFailureReason::Error;
    // After a throttled failure, fetches are refused at once as throttled for this long.
    double throttleSeconds = 60.0;

    struct Change {
        double at = 0.0;  // seconds on the run's clock
        RemoteValues values;
        std::size_t number = 0;  // its place in the file's list of changes, from 0
    };
    // In the order of their moments.
    std::vector<Change> changes;

    // What the server holds at `time`: the values, with every change due by then laid over.
    RemoteValues ValuesAt(double time) const;
};

// One thing of a file that is not what it must be.
struct RemoteConfigWarning {
    // What it is about, as the file names it: a key ("IntAdTimes"), a setting of the service
    // ("$service.fetchSeconds"), a change or its key ("$service.changes[0].IntAdTimes"); empty
    // for the file as a whole.
    std::string key;
    std::string text;
    // The file as a whole was refused (not JSON, not an object): no remote values at all.
    bool refusedFile = false;
};

// The script in `text`; `source` names it in the warnings (the file's path). A text that is not
// JSON, or not a JSON object, is one warning and an empty script. The warnings go to the log, or
// into `warnings` instead when it is given.
RemoteConfigScript ParseRemoteConfig(std::string_view text, std::string_view source,
                                     std::vector<RemoteConfigWarning>* warnings = nullptr);
// The file's text, read up to kMaxRemoteConfigBytes; the failure says why it can't be read.
engine::Result<std::string> ReadRemoteConfigText(const std::filesystem::path& file);
// The file's script, read up to kMaxRemoteConfigBytes. A file that can't be read is one warning
// and an empty script.
RemoteConfigScript ReadRemoteConfigFile(const std::filesystem::path& file);

}  // namespace local_backend
