#pragma once
// The loader RemoteConfigManager starts with: it waits for the backend (FirebaseInitializer),
// hands the catalogue's defaults to the backend's remote-configuration service, fetches with no
// cache age, activates, and reports each attempt to the manager on the main thread. A failed
// attempt is retried every 40 seconds until one succeeds; a start-up time-out gives the manager an
// early report when no attempt has reported by then.
//
// Threads: the fetch and activation continuations run on the SDK's worker threads. They set only
// isUpdatedValues and post to the main-thread runner (On0TimeScaleHandler); every log line,
// report and retry runs on the main thread, on the unscaled clock, so also while the game's time
// scale is 0.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/backend_sdk.h"
#include "remote/remote_config_loader.h"

namespace Halvane::RemoteData::Adapters {

class FirebaseRemoteAdapter final : public RemoteConfigLoader {
  public:
    // Seconds from a failed attempt's report to the next fetch.
    static constexpr float kRetrySeconds = 40.0f;
    // Seconds from the start to the time-out report, with memory critical and otherwise.
    static constexpr float kCriticalStartUpTimeout = 10.0f;
    static constexpr float kStartUpTimeout = 35.0f;
    // Seconds from an attempt's end to its report.
    static constexpr float kReportDelay = 0.5f;

    // Asked at the start whether the device's memory is critical, which shortens the start-up
    // time-out; the memory advisor recomputes its state when asked. Per run; unset, memory
    // counts as not critical.
    using CriticalMemoryCheck = std::function<bool()>;
    static void SetCriticalMemoryCheck(CriticalMemoryCheck check);

    FirebaseRemoteAdapter();
    ~FirebaseRemoteAdapter() override;
    FirebaseRemoteAdapter(const FirebaseRemoteAdapter&) = delete;
    FirebaseRemoteAdapter& operator=(const FirebaseRemoteAdapter&) = delete;

    // Main thread.
    void StartLoadRemoteConfig(const RemoteConfigDefaults& defaults,
                               RemoteConfigLoadedAction onLoaded) override;
    // Copies the service's values into the records, each converted to its record's type; a value
    // that does not convert leaves the record as it was, with a log line. Main thread.
    void ReadConfig(RemoteConfigParameters& parameters) override;
    bool IsUpdatedValues() const override;
    std::int32_t TryCount() const override;
    RemoteConfigValueSource SourceOf(RemoteConfigParameterName name) const override;

    // The service's value as a record of `type` takes it, the conversion ReadConfig applies: the
    // text for a String, the SDK's typed reads for a Long or a Boolean, InvariantParseDouble for
    // a Double. The failure says why the record would keep its value instead.
    static engine::Result<RemoteConfigValue> ConvertServiceValue(
        const backend_sdk::ConfigValue& value, RemoteConfigParameterType type);

    // `text` as a number: commas read as decimal points, white space around it, a sign before or
    // after it, parentheses for a negative number, an exponent and the currency sign are allowed;
    // NaN, the infinities and numbers beyond the double range are refused.
    static bool InvariantParseDouble(std::string_view text, double& result);

    // The steps, in the order a load takes them. Main thread.
    void InitializeFirebase();
    void InitializeFirebase(const RemoteConfigDefaults& defaults);
    void FetchData();
    void TryAgainToLoad();

  private:
    struct Shared;

    // Run where the activation ended, possibly on a worker thread.
    static void FetchComplete(const std::shared_ptr<Shared>& shared);
    static void log(std::string text);
    void StartUpTimeout();
    void AttemptReport();
    backend_sdk::RemoteConfig* Service() const;

    bool isInisialized = false;
    bool onceActionFired = false;
    std::int32_t tryCount = 0;
    RemoteConfigLoadedAction onRemoteConfigLoaded;
    RemoteConfigDefaults defaultValues;
    // The source of each record's value as ReadConfig last set it; absent: the default.
    std::map<RemoteConfigParameterName, RemoteConfigValueSource> sources;
    // What the worker threads and the queued actions reach: isUpdatedValues, and this adapter
    // while it lives.
    std::shared_ptr<Shared> shared;
};

}  // namespace Halvane::RemoteData::Adapters
