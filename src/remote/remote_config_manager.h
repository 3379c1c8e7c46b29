#pragma once
// The single place where every tunable value of the system lives: a catalogue of named, typed
// parameters with built-in defaults (remote_config_catalogue.h), overwritten when the loader
// reports remote values, and listeners told at each report.
//
// Reading: the four typed getters never fail. A name without a record, or a value of another
// type, answers the fallback (1, 1.0, "" or false); there is no conversion between types.
// Listening: a listener is called on every report, in the order of registration, with
// (isUpdatedValues, tryCount); one added after the first report is also called at once. A listener
// that wants a single call removes itself in its handler.
//
// The first Instance() anywhere creates the manager and starts loading.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/keyed_notification.h"
#include "platform/engine.h"
#include "remote/remote_config_loader.h"
#include "remote/remote_config_parameter.h"

namespace Halvane::RemoteData {

class RemoteConfigManager : public engine::Component {
  public:
    // The fallbacks of the typed getters.
    static constexpr std::int64_t DefaultLongParameter = 1;
    static constexpr double DefaultDoubleParameter = 1.0;
    static inline const std::string DefaultStringParameter{};

    // Makes the loader a manager starts with; unset (or set to an empty function), the backend
    // adapter. A build selects its source here, before the first Instance() of the run.
    using LoaderFactory = std::function<std::unique_ptr<RemoteConfigLoader>()>;
    static void SelectLoader(LoaderFactory factory);

    // The manager: found among the loaded objects or made on an object of its own name, then set
    // up (which starts loading). Main thread only.
    static RemoteConfigManager* Instance();
    // The manager if one is set up, without making one.
    static RemoteConfigManager* Existing();

    // False until the first report of the loader, then true for good.
    bool IsLoaded() const { return isLoaded; }

    std::int64_t GetLongValue(RemoteConfigParameterName name) const;
    double GetDoubleValue(RemoteConfigParameterName name) const;
    std::string GetStringValue(RemoteConfigParameterName name) const;
    bool GetBoolValue(RemoteConfigParameterName name) const;
    // The live record, or none for a name that is not registered.
    std::optional<RemoteConfigParameter> GetParameter(RemoteConfigParameterName name) const;

    // Where the current value of `name` came from: Static for a name without a record.
    RemoteConfigValueSource GetValueSource(RemoteConfigParameterName name) const;

    // `key` is the listener's identity for RemoveListener, usually the listening object; a key
    // added twice is called twice. Adding and removing are safe from any thread; the call at once
    // of a listener added after loading happens on the caller's thread, so add from the main
    // thread.
    void AddListener(const void* key, RemoteConfigLoadedAction action);
    void RemoveListener(const void* key);

    // The loader's report; not for consumers.
    void OnRemoteConfigLoaded(bool isUpdatedValues, std::int32_t tryCount);

    // Builds the two maps from the catalogue's defaults; part of the set-up.
    void InitDefaultgParameters();

  protected:
    void OnCreated() override;

  private:
    void SetUp();
    const RemoteConfigValue* ValueOf(RemoteConfigParameterName name) const;

    static engine::Service<RemoteConfigManager> sInstance;
    // Shared by every manager of the run, as listeners outlive which object carries the manager.
    static Firebase::KeyedNotification<bool, std::int32_t> onRemoteConfigLoaded;

    bool isLoaded = false;
    std::vector<RemoteConfigParameter> defaultParameters;
    RemoteConfigParameters remoteConfigParameters;
    RemoteConfigDefaults defaultValues;
    std::unique_ptr<RemoteConfigLoader> configLoader;
    bool isSetUpDone = false;
};

}  // namespace Halvane::RemoteData
