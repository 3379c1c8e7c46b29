#pragma once
// The backend SDK on the desktop and headless: a dependency check that completes on the clock,
// analytics written to a JSON-lines file in the data folder and kept in memory for tests, remote
// configuration scripted by --remote-config (sdk/backend/local_remote_config.h), and cloud
// messaging fed by an inbox folder, --push files and pushes (sdk/backend/local_messaging.h).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "platform/backend_sdk.h"
#include "sdk/backend/local_messaging.h"
#include "sdk/backend/remote_config_file.h"

namespace local_backend {

// One analytics event as the local backend received it.
struct RecordedEvent {
    std::string name;
    std::vector<backend_sdk::Parameter> parameters;
    std::string userId;  // empty when none was set
    double time = 0.0;   // clock seconds when the event was logged
    // The event would be refused by the real service: its name, a parameter name or a text value
    // breaks the naming rule (see platform/backend_sdk.h).
    bool invalidName = false;
};

class LocalAnalytics;
class LocalRemoteConfig;

class LocalBackend final : public backend_sdk::BackendSdk {
  public:
    struct Options {
        // Where analytics.jsonl is appended; created if missing, and never written through a
        // link or to anything but a regular file (engine/record_file.h). Empty: events are kept
        // in memory only.
        std::filesystem::path dataFolder{};
        // Required. Times the dependency check and stamps events; must outlive the backend.
        engine::Clock* clock = nullptr;
        // Seconds, on `clock`, from a dependency check's start to its completion.
        double dependencyCheckSeconds = 0.2;
        // What every dependency check completes with...
        backend_sdk::DependencyStatus dependencyResult = backend_sdk::DependencyStatus::Available;
        // ...unless this is set: then every check faults instead.
        bool dependencyCheckFails = false;
        // What the remote-configuration server holds and how it behaves (--remote-config); by
        // default every fetch succeeds with no remote values.
        RemoteConfigScript remoteConfig{};
        // The UTC moment, in milliseconds since 1970, that clock time 0 stands for in the
        // remote configuration's fetch information; fixed, so that a run reads the same each time.
        std::uint64_t remoteConfigEpochMs = 1798761600000;  // 2027-01-01 00:00:00 UTC
        // Messages handed over once a message handler is attached (sdk/backend/local_messaging.h).
        std::vector<std::filesystem::path> pushFiles{};
    };

    // Throws std::invalid_argument when no clock is given.
    explicit LocalBackend(Options options);
    ~LocalBackend() override;
    LocalBackend(const LocalBackend&) = delete;
    LocalBackend& operator=(const LocalBackend&) = delete;

    // Completes on a clock worker once `dependencyCheckSeconds` have passed on the clock; on a
    // virtual clock, that is when the clock is advanced to that moment.
    engine::Task<backend_sdk::DependencyStatus> CheckAndFixDependenciesAsync() override;
    backend_sdk::Analytics& analytics() override;
    backend_sdk::RemoteConfig* remoteConfig() override;
    LocalRemoteConfig& localRemoteConfig();
    backend_sdk::Messaging& messaging() override;
    // The same, with what only the local backend has: pushing a message, the inbox.
    LocalMessaging& localMessaging();

    // The events recorded so far (while collection was on), oldest first: the latest
    // kMaxTappedEvents, so that a long run's memory stays flat (analytics.jsonl holds them all).
    static constexpr std::size_t kMaxTappedEvents = 4096;
    std::vector<RecordedEvent> RecordedEvents() const;
    // The file events are appended to; empty when there is no data folder.
    std::filesystem::path AnalyticsFile() const;

  private:
    Options options_;
    std::unique_ptr<LocalAnalytics> analytics_;
    std::unique_ptr<LocalRemoteConfig> remoteConfig_;
    std::unique_ptr<LocalMessaging> messaging_;
};

}  // namespace local_backend
