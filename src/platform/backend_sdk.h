#pragma once
// The backend SDK: the one door from the system to the live-operations backend.
//
// What it provides: a dependency check that must pass before any other service is used, analytics
// (a collection switch, a user id, and named events with typed parameters) and remote
// configuration (defaults, fetch, activate, fetch information, values with their source). Further
// services join the same way, each behind its own accessor on BackendSdk, next to analytics().
//
// Limits the system must live with, because the real SDK has them too:
// - The dependency check is asynchronous, and its continuations run on a worker thread, never the
//   caller's. Code that must touch the engine posts from there to the main-thread runner.
// - Remote configuration's fetch and activation are asynchronous too, with continuations on a
//   worker thread; reading values and the fetch information is synchronous and safe from any
//   thread.
// - Analytics calls may come from any thread, return at once and report nothing back: a name the
//   service refuses is simply lost there. Names follow the service naming rule: 1-40 letters,
//   digits or underscores, starting with a letter; text values of at most 100 characters.
//
// Who implements it: local_backend::LocalBackend (src/sdk/backend) on the desktop and headless;
// a phone port maps it onto the SDK itself. The app's wiring installs one with Install(); tests
// install their own.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/task.h"
#include "platform/backend_config_value.h"
#include "platform/installation.h"

namespace backend_sdk {

// Numbered as the SDK numbers them, because the system logs and compares the numbers.
enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdateRequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};

// One event parameter. The three value types are the ones the service stores; a 32-bit integer is
// stored as a 64-bit one.
struct Parameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;

    friend bool operator==(const Parameter&, const Parameter&) = default;
};

class Analytics {
  public:
    virtual ~Analytics() = default;

    // Collection is on until switched off; while it is off, events are dropped, not queued.
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    // Attached to every later event; an empty id clears it.
    virtual void SetUserId(std::string userId) = 0;

    // The general form every other LogEvent comes down to.
    virtual void LogEvent(std::string_view name, std::vector<Parameter> parameters) = 0;

    // The SDK's shorthand forms. They are virtual so that a port can map each onto the SDK's own
    // call; by default they come down to the general form. An implementation that overrides only
    // some of them adds `using Analytics::LogEvent;` so that the others stay visible.
    virtual void LogEvent(std::string_view name) { LogEvent(name, std::vector<Parameter>{}); }
    virtual void LogEvent(std::string_view name, std::string_view parameterName,
                          std::string value) {
        LogEvent(name, Single(parameterName, std::move(value)));
    }
    virtual void LogEvent(std::string_view name, std::string_view parameterName, double value) {
        LogEvent(name, Single(parameterName, value));
    }
    virtual void LogEvent(std::string_view name, std::string_view parameterName,
                          std::int64_t value) {
        LogEvent(name, Single(parameterName, value));
    }
    virtual void LogEvent(std::string_view name, std::string_view parameterName, int value) {
        LogEvent(name, Single(parameterName, std::int64_t{value}));
    }

  private:
    template <class Value>
    static std::vector<Parameter> Single(std::string_view parameterName, Value value) {
        std::vector<Parameter> parameters;
        parameters.push_back({std::string(parameterName), std::move(value)});
        return parameters;
    }
};

// ---- Remote configuration.

// Numbered as the SDK numbers them.
enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
// Invalid also means "has not failed".
enum class FetchFailureReason { Invalid = 0, Throttled = 1, Error = 2 };

// The outcome of the latest fetch. Times are UTC, in milliseconds since 1970-01-01 00:00:00.
struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;  // no fetch yet
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    std::uint64_t fetchTimeMs = 0;         // the latest successful fetch; 0 before one
    std::uint64_t throttledEndTimeMs = 0;  // stays at the epoch unless a fetch was throttled
};

// A default handed to the service. It stores every value as text, in invariant form: booleans
// as "True" or "False", numbers as their shortest decimal text ("7", "2.5").
using DefaultValue = std::variant<std::string, std::int64_t, double, bool>;

class RemoteConfig {
  public:
    virtual ~RemoteConfig() = default;

    // Replaces every default the service held.
    virtual engine::Task<engine::Nothing> SetDefaultsAsync(
        std::map<std::string, DefaultValue> defaults) = 0;
    // Asks the server for values unless the latest successful fetch is younger than
    // `cacheExpirationSeconds` (whole seconds; 0 always asks). A failed fetch faults, and so does
    // one refused at once while the service is throttled. The task completes on a worker thread.
    virtual engine::Task<engine::Nothing> FetchAsync(double cacheExpirationSeconds) = 0;
    // Makes the fetched values the ones read; true if there were fetched values not yet active.
    virtual engine::Task<bool> ActivateAsync() = 0;
    virtual ConfigInfo Info() const = 0;
    // The activated remote value, else the default, else an empty static value.
    virtual ConfigValue GetValue(std::string_view key) const = 0;
};

class BackendSdk {
  public:
    virtual ~BackendSdk() = default;

    // Checks that the SDK's dependencies are present, tries to fix them if not, and completes with
    // the final status. It may also fault, with an error text. The task completes, and its
    // continuations run, on a worker thread. Each call starts a fresh check.
    virtual engine::Task<DependencyStatus> CheckAndFixDependenciesAsync() = 0;

    // Valid for the lifetime of the SDK object; usable whatever the dependency check said, as the
    // SDK's own calls are (they just do nothing useful when it failed).
    virtual Analytics& analytics() = 0;

    // The remote-configuration service, valid for the lifetime of the SDK object; null for an SDK
    // that has none, whose clients then keep their defaults.
    virtual RemoteConfig* remoteConfig() { return nullptr; }
};

// The installed SDK, or null when none is. The pointer stays valid until the next Install(), so
// install before the system starts and replace only while nothing uses it (between tests).
inline BackendSdk* Installed() {
    return platform::Installation<BackendSdk>::Get();
}

// Installs `sdk` (null uninstalls). Safe from any thread.
inline void Install(std::shared_ptr<BackendSdk> sdk) {
    platform::Installation<BackendSdk>::Set(std::move(sdk));
}

}  // namespace backend_sdk
