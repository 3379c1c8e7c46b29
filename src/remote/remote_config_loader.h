#pragma once
// What RemoteConfigManager asks of the loader that brings the remote values: the backend adapter
// (FirebaseRemoteAdapter) as the game is configured, or another source a build selects.

#include <cstdint>
#include <map>
#include <string>

#include "remote/remote_config_parameter.h"

namespace Halvane::RemoteData {

using RemoteConfigDefaults = std::map<std::string, RemoteConfigValue>;
using RemoteConfigParameters = std::map<RemoteConfigParameterName, RemoteConfigParameter>;

class RemoteConfigLoader {
  public:
    virtual ~RemoteConfigLoader() = default;

    // Starts loading. `onLoaded` is called on the main thread whenever a load attempt ends (it
    // may be called several times); the loader keeps both for as long as it needs them.
    virtual void StartLoadRemoteConfig(const RemoteConfigDefaults& defaults,
                                       RemoteConfigLoadedAction onLoaded) = 0;
    // Overwrites the Value of each record with the loaded value converted to the record's type,
    // keeping the old value where no valid value is available. Main thread.
    virtual void ReadConfig(RemoteConfigParameters& parameters) = 0;
    // The values of the latest report.
    virtual bool IsUpdatedValues() const = 0;
    virtual std::int32_t TryCount() const = 0;
    // Where the value ReadConfig last gave the record of `name` came from; a loader that keeps no
    // account answers Default for every record.
    virtual RemoteConfigValueSource SourceOf(RemoteConfigParameterName name) const {
        (void)name;
        return RemoteConfigValueSource::Default;
    }
};

}  // namespace Halvane::RemoteData
