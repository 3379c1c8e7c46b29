// The remote-config file reader on any bytes: whatever it keeps lies within its caps (keys,
// value lengths, changes in the order of their moments, settings in their ranges), and the local
// service serving that script answers a fetch and activation with exactly the values the script
// holds at that moment, each of which the typed reads and the adapter's number reading take
// without fault (a number read is always finite).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/clock.h"
#include "engine/log.h"
#include "fuzz_check.h"
#include "remote/firebase_remote_adapter.h"
#include "sdk/backend/local_remote_config.h"
#include "sdk/backend/remote_config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::Get().SetEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const local_backend::RemoteConfigScript script =
        local_backend::ParseRemoteConfig(text, "fuzz.json");

    HUNT_FUZZ_CHECK(script.values.size() <= local_backend::kMaxRemoteKeys, "keys within the cap");
    HUNT_FUZZ_CHECK(script.changes.size() <= local_backend::kMaxRemoteChanges,
                    "changes within the cap");
    HUNT_FUZZ_CHECK(script.fetchSeconds >= 0 && script.fetchSeconds <= 3600, "fetch time in range");
    HUNT_FUZZ_CHECK(script.failFirst >= 0 && script.failFirst <= 1'000'000, "failures in range");
    HUNT_FUZZ_CHECK(script.throttleSeconds >= 0 && script.throttleSeconds <= 1e6,
                    "throttle window in range");
    for (std::size_t i = 1; i < script.changes.size(); ++i) {
        HUNT_FUZZ_CHECK(script.changes[i - 1].at <= script.changes[i].at, "changes in order");
    }
    const auto withinCaps = [](const local_backend::RemoteValues& values) {
        for (const auto& [key, value] : values) {
            HUNT_FUZZ_CHECK(!key.empty() && key.size() <= local_backend::kMaxRemoteKeyBytes,
                            "keys within their length");
            HUNT_FUZZ_CHECK(value.size() <= local_backend::kMaxRemoteValueBytes,
                            "values within their length");
        }
    };
    withinCaps(script.values);
    for (const auto& change : script.changes) withinCaps(change.values);

    // Past the scripted failures: the fetch after them serves the script's values.
    engine::VirtualClock clock;
    local_backend::RemoteConfigScript served = script;
    served.failFirst = 0;
    local_backend::LocalRemoteConfig config(served, clock, 0);
    const double at = script.changes.empty() ? 0.0 : script.changes.back().at;
    clock.AdvanceTo(at);
    const auto fetched = config.FetchAsync(0);
    clock.Advance(script.fetchSeconds + 1);
    HUNT_FUZZ_CHECK(fetched.Status() == engine::TaskStatus::Succeeded, "the fetch succeeds");
    const auto activated = config.ActivateAsync();
    clock.AdvanceTo(clock.Now());
    HUNT_FUZZ_CHECK(activated.Result() == std::optional<bool>(true), "fresh values activate");
    for (const auto& [key, value] : served.ValuesAt(at + script.fetchSeconds)) {
        const backend_sdk::ConfigValue held = config.GetValue(key);
        HUNT_FUZZ_CHECK(held.text == value, "the service serves the script's value");
        HUNT_FUZZ_CHECK(held.source == backend_sdk::ValueSource::RemoteValue, "as a remote value");
        (void)held.BooleanValue();
        (void)held.LongValue();
        if (const auto number = held.DoubleValue()) {
            HUNT_FUZZ_CHECK(std::isfinite(*number), "a number read is finite");
        }
        double parsed = 0;
        if (Halvane::RemoteData::Adapters::FirebaseRemoteAdapter::InvariantParseDouble(held.text,
                                                                                       parsed)) {
            HUNT_FUZZ_CHECK(std::isfinite(parsed), "the adapter's number is finite");
        }
    }
    return 0;
}
