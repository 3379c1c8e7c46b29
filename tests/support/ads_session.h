#pragma once
// Starts the program's own session over the ads sandbox with remote values and a sandbox file
// given as JSON text, as the command line's --remote-config and --ads-sandbox would hand them in.

#include <fstream>
#include <string_view>

#include "support/session_run.h"
#include "support/temp_folder.h"

namespace testing_support {

inline void StartWithAds(SessionRun& run, const TempFolder& files, std::string_view remoteValues,
                         std::string_view sandbox) {
    app::Options options;
    options.remoteConfig = files.path() / "remote.json";
    options.adsSandbox = files.path() / "sandbox.json";
    std::ofstream(options.remoteConfig) << remoteValues;
    std::ofstream(options.adsSandbox) << sandbox;
    run.Start(options);
}

}  // namespace testing_support
