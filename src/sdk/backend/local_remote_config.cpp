/*
 * Plays a remote-configuration service inside the process, with answers taken from a script and
 * times from a clock. A fetch decides under the mutex whether it is cached, throttled or sent to
 * the server, then finishes on a clock worker, which sets the server's values aside. Those values
 * answer lookups once an activation copies them into the active map; until then lookups use the
 * earlier active values, then the defaults. Queued work holds the shared State rather than the
 * object, and the State's mutex guards what changes in it.
 */
#include "sdk/backend/local_remote_config.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/log.h"

namespace local_backend {

using backend_sdk::ConfigInfo;
using backend_sdk::ConfigValue;
using backend_sdk::FetchFailureReason;
using backend_sdk::LastFetchStatus;
using backend_sdk::ValueSource;
using engine::Nothing;

struct LocalRemoteConfig::State {
    State(RemoteConfigScript s, std::uint64_t epoch) : script(std::move(s)), epochMs(epoch) {}

    // Turns clock seconds into UTC milliseconds: 1.5 gives epochMs + 1500. A negative time counts
    // as 0, so the cast to unsigned can't wrap.
    std::uint64_t EpochAt(double time) const {
        return epochMs + static_cast<std::uint64_t>(std::llround(std::max(0.0, time) * 1000.0));
    }

    mutable std::mutex mutex;
    const RemoteConfigScript script;
    const std::uint64_t epochMs;
    // The transparent comparator lets GetValue look up a string_view without building a
    // std::string.
    std::map<std::string, std::string, std::less<>> defaults;
    std::map<std::string, std::string, std::less<>> active;
    std::optional<RemoteValues> fetched;  // the latest successful fetch's values
    bool fetchedActive = false;           // ...and whether they are the active ones
    std::optional<double> lastSuccess;    // clock time of the latest successful fetch
    double throttledUntil = 0.0;          // clock time; fetches before it are refused
    ConfigInfo info;
    int serverFetches = 0;
};

namespace {

std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    return text;
}

}  // namespace

std::string InvariantText(const backend_sdk::DefaultValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
    if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "True" : "False";
    // std::to_chars ignores the locale and writes the shortest digits that read back as the same
    // double, so 2.0 becomes "2". It adds no terminating null, hence the explicit end in
    // written.ptr.
    std::array<char, 32> buffer{};
    const auto written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::get<double>(value));
    return std::string(buffer.data(), written.ptr);
}

LocalRemoteConfig::LocalRemoteConfig(RemoteConfigScript script, engine::Clock& clock,
                                     std::uint64_t epochMs)
    : state_(std::make_shared<State>(std::move(script), epochMs)), clock_(clock) {}

LocalRemoteConfig::~LocalRemoteConfig() = default;

engine::Task<Nothing> LocalRemoteConfig::SetDefaultsAsync(
    std::map<std::string, backend_sdk::DefaultValue> defaults) {
    {
        std::lock_guard lock(state_->mutex);
        // The new set replaces the old one whole: a key missing from this call loses its earlier
        // default.
        state_->defaults.clear();
        for (const auto& [key, value] : defaults) state_->defaults[key] = InvariantText(value);
    }
    engine::TaskSource<Nothing> source;
    clock_.RunOnWorkerAt(clock_.Now(), [source]() mutable { source.SetResult({}); });
    return source.GetTask();
}

engine::Task<Nothing> LocalRemoteConfig::FetchAsync(double cacheExpirationSeconds) {
    engine::TaskSource<Nothing> source;
    auto task = source.GetTask();
    const double now = clock_.Now();
    // Whole seconds, as the SDK takes them; NaN and negative ages always ask.
    const double cacheAge = std::isfinite(cacheExpirationSeconds) && cacheExpirationSeconds >= 1
                                ? std::floor(cacheExpirationSeconds)
                                : 0.0;
    enum class Answer { Cached, Throttled, Server } answer = Answer::Server;
    double at = now;
    int attempt = 0;
    {
        std::lock_guard lock(state_->mutex);
        // The cache is asked before the throttle, so a recent success still answers inside a
        // throttled window. With a success at 10 s and an age of 12.7, floored to 12, a fetch at
        // 21.9 is cached and one at 22 is not. A cached answer leaves the fetch information as it
        // was.
        if (state_->lastSuccess && cacheAge > 0 && now - *state_->lastSuccess < cacheAge) {
            answer = Answer::Cached;
        } else if (now < state_->throttledUntil) {
            answer = Answer::Throttled;
            state_->info.lastFetchStatus = LastFetchStatus::Failure;
            state_->info.lastFetchFailureReason = FetchFailureReason::Throttled;
        } else {
            // Counted when the fetch starts, under the lock, so fetches that overlap get distinct
            // attempt numbers.
            attempt = ++state_->serverFetches;
            at = now + state_->script.fetchSeconds;
        }
    }
    // The worker records the planned moment `at` instead of reading the clock again, so what it
    // stores doesn't depend on when it really runs.
    clock_.RunOnWorkerAt(at, [state = state_, source, answer, attempt, at]() mutable {
        if (answer == Answer::Cached) {
            source.SetResult({});
            return;
        }
        if (answer == Answer::Throttled) {
            source.SetError("the fetch was throttled");
            return;
        }
        std::optional<std::string> error;
        {
            std::lock_guard lock(state->mutex);
            ConfigInfo& info = state->info;
            // With failFirst 2, attempts 1 and 2 fail and attempt 3 succeeds. A failure leaves
            // `fetched` and `lastSuccess` alone, so an earlier success keeps its values and its
            // cache age.
            if (attempt <= state->script.failFirst) {
                info.lastFetchStatus = LastFetchStatus::Failure;
                info.lastFetchFailureReason = state->script.failWith;
                if (state->script.failWith == FetchFailureReason::Throttled) {
                    // The window runs from the failure's completion: a fetch made at 10 s with
                    // fetchSeconds 0.5 and throttleSeconds 60 blocks fetches before 70.5 s, and
                    // one at exactly 70.5 goes through.
                    state->throttledUntil = at + state->script.throttleSeconds;
                    info.throttledEndTimeMs = state->EpochAt(state->throttledUntil);
                    error = "the fetch was throttled";
                } else {
                    error = "the fetch failed (fetch " + std::to_string(attempt) +
                            " of the script's " + std::to_string(state->script.failFirst) +
                            " failures)";
                }
            } else {
                info.lastFetchStatus = LastFetchStatus::Success;
                info.lastFetchFailureReason = FetchFailureReason::Invalid;
                info.fetchTimeMs = state->EpochAt(at);
                state->fetched = state->script.ValuesAt(at);
                state->fetchedActive = false;
                state->lastSuccess = at;
            }
        }
        // The server's side of the attempt, with its moment, as the service's console shows it.
        engine::LogInfo("local backend: remote config fetch " + std::to_string(attempt) + " at " +
                        SecondsText(at) + " s " + (error ? "failed: " + *error : "succeeded"));
        // The source completes after the lock is released: code run by the completion may call
        // Info() or GetValue(), which take the same non-recursive mutex.
        if (error) {
            source.SetError(*error);
        } else {
            source.SetResult({});
        }
    });
    return task;
}

engine::Task<bool> LocalRemoteConfig::ActivateAsync() {
    engine::TaskSource<bool> source;
    clock_.RunOnWorkerAt(clock_.Now(), [state = state_, source]() mutable {
        bool activated = false;
        {
            std::lock_guard lock(state->mutex);
            // True for the first activation after a successful fetch; a repeat finds fetchedActive
            // set and reports false. Clearing the active map first makes keys the server no longer
            // holds fall back to their defaults.
            if (state->fetched && !state->fetchedActive) {
                state->active.clear();
                // Copied entry by entry because the maps differ in comparator and so in type.
                for (const auto& [key, value] : *state->fetched) state->active[key] = value;
                state->fetchedActive = true;
                activated = true;
            }
        }
        source.SetResult(activated);
    });
    return source.GetTask();
}

ConfigInfo LocalRemoteConfig::Info() const {
    std::lock_guard lock(state_->mutex);
    return state_->info;
}

ConfigValue LocalRemoteConfig::GetValue(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    if (const auto found = state_->active.find(key); found != state_->active.end()) {
        return {found->second, ValueSource::RemoteValue};
    }
    if (const auto found = state_->defaults.find(key); found != state_->defaults.end()) {
        return {found->second, ValueSource::DefaultValue};
    }
    return {"", ValueSource::StaticValue};
}

int LocalRemoteConfig::ServerFetches() const {
    std::lock_guard lock(state_->mutex);
    return state_->serverFetches;
}

}  // namespace local_backend
