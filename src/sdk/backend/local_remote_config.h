#pragma once
// The local backend's remote configuration: the service's defaults, fetch, activation, fetch
// information and values, with the server played by a script (remote_config_file.h). Fetches,
// activations and set-defaults complete on a clock worker, as the SDK's tasks do on the phone, at
// reproducible moments on a virtual clock.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/clock.h"
#include "platform/backend_sdk.h"
#include "sdk/backend/remote_config_file.h"

namespace local_backend {

class LocalRemoteConfig final : public backend_sdk::RemoteConfig {
  public:
    // `epochMs` is the UTC moment, in milliseconds since 1970, that clock time 0 stands for; the
    // fetch information's times are counted from it.
    LocalRemoteConfig(RemoteConfigScript script, engine::Clock& clock, std::uint64_t epochMs);
    ~LocalRemoteConfig() override;
    LocalRemoteConfig(const LocalRemoteConfig&) = delete;
    LocalRemoteConfig& operator=(const LocalRemoteConfig&) = delete;

    // The defaults answer at once; the task completes on a worker.
    engine::Task<engine::Nothing> SetDefaultsAsync(
        std::map<std::string, backend_sdk::DefaultValue> defaults) override;
    // A fetch that reaches the server completes `fetchSeconds` later, failing while the script's
    // failures last. A fetch within the cache age of the latest success, or one made while a
    // throttled failure's window lasts, completes at once without reaching the server.
    engine::Task<engine::Nothing> FetchAsync(double cacheExpirationSeconds) override;
    engine::Task<bool> ActivateAsync() override;
    backend_sdk::ConfigInfo Info() const override;
    backend_sdk::ConfigValue GetValue(std::string_view key) const override;

    // Fetches that reached the server so far.
    int ServerFetches() const;

  private:
    struct State;
    // Shared with the work queued on the clock, so that work still pending when the backend goes
    // away completes harmlessly.
    std::shared_ptr<State> state_;
    engine::Clock& clock_;
};

// The invariant text a default is stored as: "True"/"False", "7", "2.5".
std::string InvariantText(const backend_sdk::DefaultValue& value);

}  // namespace local_backend
