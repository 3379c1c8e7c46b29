/*
 * Loads remote values from the backend in a chain: initialization, defaults, fetch, activation,
 * then a delayed report on the main thread. A report without updated values schedules another
 * fetch; one with them ends the chain. Beside it runs a start-up timer that may report earlier, so
 * the callback can be called more than once. Continuations and timers hold a weak reference to
 * Shared instead of the adapter, which may end before they run. ReadConfig copies the service's
 * values into the parameters once the service has been initialized.
 */
#include "remote/firebase_remote_adapter.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>
#include <variant>

#include "backend/firebase_initializer.h"
#include "world/on0_time_scale_handler.h"

namespace Halvane::RemoteData::Adapters {

using Halvane::Firebase::FirebaseInitializer;
using Halvane::Quality::On0TimeScaleHandler;

namespace {

// A function static is built on first use, so a check can be set without depending on the order in
// which static objects are constructed.
engine::PerRun<FirebaseRemoteAdapter::CriticalMemoryCheck>& MemoryCheck() {
    static engine::PerRun<FirebaseRemoteAdapter::CriticalMemoryCheck> check;
    return check;
}

// A UTC moment in the date-time form the log shows: 01/02/2027 00:01:00.
std::string DateTimeText(std::uint64_t epochMs) {
    using namespace std::chrono;
    const sys_time<milliseconds> moment{milliseconds{static_cast<long long>(epochMs)}};
    // Splits the moment into whole days and the time left over. For 90061000 ms that is one day
    // and 3661 seconds, shown as 01/02/1970 01:01:01; a fraction of a second is dropped.
    const sys_days day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss time{floor<seconds>(moment - day)};
    char text[32];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d %02d:%02d:%02d",
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(date.year()), static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

RemoteConfigValueSource SourceFrom(backend_sdk::ValueSource source) {
    switch (source) {
        case backend_sdk::ValueSource::RemoteValue:
            return RemoteConfigValueSource::Remote;
        case backend_sdk::ValueSource::DefaultValue:
            return RemoteConfigValueSource::Default;
        case backend_sdk::ValueSource::StaticValue:
            break;
    }
    // Reached for StaticValue and for any value the switch does not list.
    return RemoteConfigValueSource::Static;
}

// Keeps a value from outside to a readable length in the log.
constexpr std::size_t kQuotedValueBytes = 200;

}  // namespace

// The part of the adapter that callbacks may hold on to. The flag is atomic because FetchComplete
// can set it on a worker thread while the main thread reads it. A locked callback can keep this
// object alive a little longer than the adapter, so a callback must test `owner` as well as the
// lock.
struct FirebaseRemoteAdapter::Shared {
    std::atomic<bool> isUpdatedValues{false};
    // The adapter while it lives; read and cleared on the main thread only.
    FirebaseRemoteAdapter* owner = nullptr;
};

void FirebaseRemoteAdapter::SetCriticalMemoryCheck(CriticalMemoryCheck check) {
    MemoryCheck() = std::move(check);
}

FirebaseRemoteAdapter::FirebaseRemoteAdapter() : shared(std::make_shared<Shared>()) {
    shared->owner = this;
}

FirebaseRemoteAdapter::~FirebaseRemoteAdapter() {
    // Cleared first, so that a callback still holding Shared finds no adapter. The handler is then
    // removed under the key it was added with, the address of Shared.
    shared->owner = nullptr;
    FirebaseInitializer::OnFirebaseInitialize.Remove(shared.get());
}

bool FirebaseRemoteAdapter::IsUpdatedValues() const {
    return shared->isUpdatedValues.load();
}

std::int32_t FirebaseRemoteAdapter::TryCount() const {
    return tryCount;
}

// A name has an entry once ReadConfig has converted a value for it; until then it counts as
// Default.
RemoteConfigValueSource FirebaseRemoteAdapter::SourceOf(RemoteConfigParameterName name) const {
    const auto found = sources.find(name);
    return found == sources.end() ? RemoteConfigValueSource::Default : found->second;
}

backend_sdk::RemoteConfig* FirebaseRemoteAdapter::Service() const {
    backend_sdk::BackendSdk* sdk = backend_sdk::Installed();
    return sdk ? sdk->remoteConfig() : nullptr;
}

// Hands the line to the time-scale handler because FetchComplete may call this from a worker
// thread. All lines go out at error level, those about success included.
void FirebaseRemoteAdapter::log(std::string text) {
    On0TimeScaleHandler::Instance()->Run(
        [line = "aaa FBRemote " + std::move(text)] { engine::LogError(line); });
}

void FirebaseRemoteAdapter::StartLoadRemoteConfig(const RemoteConfigDefaults& defaults,
                                                  RemoteConfigLoadedAction onLoaded) {
    onRemoteConfigLoaded = std::move(onLoaded);
    defaultValues = defaults;
    // Made here, on the main thread, so that the worker threads find it.
    On0TimeScaleHandler* runner = On0TimeScaleHandler::Instance();

    FirebaseInitializer* initializer = FirebaseInitializer::Instance();
    // If the backend is ready, the fetch starts within this call; otherwise it waits for the
    // initialization event. The defaults are kept in a member because the caller's reference may
    // not last until then.
    if (initializer && initializer->isInitialized()) {
        InitializeFirebase(defaultValues);
    } else {
        FirebaseInitializer::OnFirebaseInitialize.Add(shared.get(), [weak = std::weak_ptr(shared)] {
            if (auto alive = weak.lock(); alive && alive->owner) alive->owner->InitializeFirebase();
        });
    }

    const auto& critical = MemoryCheck().get();
    // The memory check is consulted once, here, so a later change in memory does not alter a timer
    // already running.
    const float timeout = critical && critical() ? kCriticalStartUpTimeout : kStartUpTimeout;
    // Counts from this call and not from the end of initialization, and is started in both cases
    // above.
    runner->Run(timeout, [weak = std::weak_ptr(shared)] {
        if (auto alive = weak.lock(); alive && alive->owner) alive->owner->StartUpTimeout();
    });
}

// Gives the game an answer when the fetch is slow. It does nothing if a report was already made or
// the backend is not initialized, and it is not started again, so in the latter case the first
// report comes from AttemptReport. The callback is kept: a timeout may report false, and the fetch
// that completes afterwards reports true.
void FirebaseRemoteAdapter::StartUpTimeout() {
    FirebaseInitializer* initializer = FirebaseInitializer::Instance();
    if (onceActionFired || !onRemoteConfigLoaded || !initializer || !initializer->isInitialized()) {
        return;
    }
    onceActionFired = true;
    log("tempory action fired.");
    // A copy: the manager's handling may end this adapter.
    const RemoteConfigLoadedAction report = onRemoteConfigLoaded;
    report(IsUpdatedValues(), tryCount);
}

void FirebaseRemoteAdapter::InitializeFirebase() {
    InitializeFirebase(defaultValues);
}

void FirebaseRemoteAdapter::InitializeFirebase(const RemoteConfigDefaults& defaults) {
    backend_sdk::RemoteConfig* service = Service();
    if (!service) {
        // Without a service there is no fetch and so no AttemptReport, but the start-up timer can
        // still report. ReadConfig then leaves the parameters untouched, as isInisialized stays
        // false.
        log("the backend has no remote configuration; the defaults stand");
        return;
    }
    isInisialized = true;
    std::map<std::string, backend_sdk::DefaultValue> handed;
    for (const auto& [key, value] : defaults) {
        // Wraps whichever type the default holds in the SDK's own value type, keeping the type.
        handed.emplace(
            key, std::visit([](const auto& v) { return backend_sdk::DefaultValue(v); }, value));
    }
    // Not waited for: the service answers with the defaults from the call on.
    (void)service->SetDefaultsAsync(std::move(handed));
    FetchData();
}

void FirebaseRemoteAdapter::FetchData() {
    backend_sdk::RemoteConfig* service = Service();
    if (!service) return;
    // Counted when a fetch is about to start, retries included, so the number reported tells how
    // many attempts were begun.
    ++tryCount;
    // Always asks the server.
    service->FetchAsync(0).ContinueWith([weak = std::weak_ptr(shared)](const auto&) {
        // Whatever the fetch's outcome, the activation follows, on the SDK still installed: a run
        // that is ending may have taken it away.
        backend_sdk::BackendSdk* sdk = backend_sdk::Installed();
        backend_sdk::RemoteConfig* now = sdk ? sdk->remoteConfig() : nullptr;
        if (!now) return;
        now->ActivateAsync().ContinueWith([weak](const engine::Task<bool>& activation) {
            // An activation error ends the attempt: no report, and no retry.
            if (activation.IsFaulted()) return;
            // Passes Shared and not the adapter, as this may be a worker thread, where `owner`
            // must not be read. The lock keeps Shared alive for the whole call.
            if (auto alive = weak.lock()) FetchComplete(alive);
        });
    });
}

void FirebaseRemoteAdapter::FetchComplete(const std::shared_ptr<Shared>& shared) {
    backend_sdk::BackendSdk* sdk = backend_sdk::Installed();
    backend_sdk::RemoteConfig* service = sdk ? sdk->remoteConfig() : nullptr;
    if (!service) return;
    // The outcome is judged by the service's record of its last fetch; neither the fetch task's
    // result nor the flag returned by the activation is used.
    const backend_sdk::ConfigInfo info = service->Info();
    using backend_sdk::FetchFailureReason;
    using backend_sdk::LastFetchStatus;
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Success:
            // Must be set before the report is scheduled below, as AttemptReport reads it to
            // choose between finishing and retrying. Nothing here sets it back to false.
            shared->isUpdatedValues = true;
            log("Remote data loaded and ready.");
            break;
        case LastFetchStatus::Failure:
            switch (info.lastFetchFailureReason) {
                case FetchFailureReason::Throttled:
                    log("Fetch throttled until " + DateTimeText(info.throttledEndTimeMs));
                    break;
                case FetchFailureReason::Error:
                    log("Fetch failed for unknown reason");
                    break;
                default:
                    log("Fetch failed for unknown reason 2");
                    break;
            }
            break;
        case LastFetchStatus::Pending:
            log("Latest Fetch call still pending.");
            break;
    }
    // Failed and pending fetches get here too, so they are reported as not updated and lead to a
    // retry. The delayed call also moves the work to the main thread, where `owner` may be read.
    On0TimeScaleHandler::Instance()->Run(kReportDelay, [weak = std::weak_ptr(shared)] {
        if (auto alive = weak.lock(); alive && alive->owner) alive->owner->AttemptReport();
    });
}

void FirebaseRemoteAdapter::AttemptReport() {
    if (!onRemoteConfigLoaded) return;
    onceActionFired = true;
    // Read once, so that the choice below matches what the callback was told even if the flag
    // changes meanwhile.
    const bool updated = IsUpdatedValues();
    const RemoteConfigLoadedAction report = onRemoteConfigLoaded;
    // Taken before the callback, because afterwards `this` may no longer exist and its members
    // can't be used to find out.
    const std::weak_ptr<Shared> weak = shared;
    report(updated, tryCount);
    // The manager's handling may have ended this adapter.
    const auto alive = weak.lock();
    if (!alive || !alive->owner) return;
    if (!updated) {
        TryAgainToLoad();
    } else {
        // Dropping the callback makes success final: a later AttemptReport or StartUpTimeout
        // returns at once. On a retry it is kept, as the next attempt reports through it.
        onRemoteConfigLoaded = nullptr;
    }
}

// There is no limit on attempts. The cycle goes on until a fetch succeeds, an activation fails, or
// the service or the adapter is gone.
void FirebaseRemoteAdapter::TryAgainToLoad() {
    On0TimeScaleHandler::Instance()->Run(kRetrySeconds, [weak = std::weak_ptr(shared)] {
        if (auto alive = weak.lock(); alive && alive->owner) alive->owner->FetchData();
    });
}

void FirebaseRemoteAdapter::ReadConfig(RemoteConfigParameters& parameters) {
    // Until the service has been handed the defaults, the parameters keep the values they came
    // with.
    if (!isInisialized) return;
    backend_sdk::RemoteConfig* service = Service();
    if (!service) return;
    for (auto& entry : parameters) {
        // Named here, as lambdas of some compilers cannot capture structured bindings.
        const RemoteConfigParameterName name = entry.first;
        RemoteConfigParameter& parameter = entry.second;
        const backend_sdk::ConfigValue value = service->GetValue(parameter.Key);
        // Sets the value and its source together, so a parameter whose conversion fails keeps both
        // as they were and the loop goes on with the next.
        const auto taken = [&](RemoteConfigValue converted) {
            parameter.Value = std::move(converted);
            sources[name] = SourceFrom(value.source);
        };
        const auto converted = ConvertServiceValue(value, parameter.ParameterType);
        if (converted) {
            taken(*converted);
        } else if (parameter.ParameterType == RemoteConfigParameterType::Double) {
            log("Fail parse " + parameter.Key);
        } else {
            log("Remote config error while parsing " + std::string(NameText(name)) +
                ", with value: " + engine::OneLine(value.text, kQuotedValueBytes) + " to type " +
                std::string(TypeText(parameter.ParameterType)) + " exception:\n" +
                converted.error());
        }
    }
}

engine::Result<RemoteConfigValue> FirebaseRemoteAdapter::ConvertServiceValue(
    const backend_sdk::ConfigValue& value, RemoteConfigParameterType type) {
    // Brings the SDK's typed results into one form: a value becomes a RemoteConfigValue, an error
    // is passed on with its text.
    const auto typed = [](const auto& read) -> engine::Result<RemoteConfigValue> {
        if (!read) return engine::Failure{read.error()};
        return RemoteConfigValue{*read};
    };
    switch (type) {
        case RemoteConfigParameterType::String:
            return RemoteConfigValue{value.StringValue()};
        case RemoteConfigParameterType::Long:
            return typed(value.LongValue());
        case RemoteConfigParameterType::Double: {
            double number = 0;
            // Parsed from the text and not by an SDK accessor, so that a decimal comma works:
            // "0,5" gives 0.5.
            if (!InvariantParseDouble(value.StringValue(), number)) {
                return engine::Failure{"the value \"" +
                                       engine::OneLine(value.text, kQuotedValueBytes) +
                                       "\" is not a finite number"};
            }
            return RemoteConfigValue{number};
        }
        case RemoteConfigParameterType::Boolean:
            return typed(value.BooleanValue());
    }
    return engine::Failure{"no such type"};
}

// Reads a number independently of the device's locale and writes `result` only on success. White
// space, a currency sign and one sign mark are peeled off the ends, and what remains must be a
// plain number in full. "(1,5)" becomes "(1.5)", loses its parentheses and gives -1.5.
bool FirebaseRemoteAdapter::InvariantParseDouble(std::string_view text, double& result) {
    std::string number(text);
    for (char& c : number) {
        // A comma is taken as the decimal point, not as a thousands separator: "1,234" is 1.234,
        // while "1,234.5" becomes "1.234.5" and is refused.
        if (c == ',') c = '.';
    }
    // A view into `number`, which must not change from here on; the steps below just narrow the
    // view.
    std::string_view rest(number);
    const auto trim = [&] {
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t' ||
                                 rest.front() == '\n' || rest.front() == '\r')) {
            rest.remove_prefix(1);
        }
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\n' ||
                                 rest.back() == '\r')) {
            rest.remove_suffix(1);
        }
    };
    trim();
    bool negative = false;
    // Parentheses mean a negative number, as in accounting. "()" leaves nothing and is refused
    // further down.
    if (rest.size() >= 2 && rest.front() == '(' && rest.back() == ')') {
        negative = true;
        rest = rest.substr(1, rest.size() - 2);
        trim();
    }
    constexpr std::string_view kCurrency = "\xC2\xA4";  // the invariant currency sign
    if (rest.starts_with(kCurrency)) rest.remove_prefix(kCurrency.size());
    if (rest.ends_with(kCurrency)) rest.remove_suffix(kCurrency.size());
    trim();
    // Parentheses count as a sign, so "(-5)" reaches two and is refused. A sign may stand before
    // or after the digits: "5-" gives -5, and so does "-5".
    int signs = negative ? 1 : 0;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = negative != (rest.front() == '-');
        rest.remove_prefix(1);
        ++signs;
    } else if (!rest.empty() && (rest.back() == '+' || rest.back() == '-')) {
        negative = negative != (rest.back() == '-');
        rest.remove_suffix(1);
        ++signs;
    }
    // One sign at most, and no white space or second sign after it.
    if (signs > 1 || rest.empty() || rest.front() == '+' || rest.front() == '-' ||
        rest.front() == ' ') {
        return false;
    }
    double parsed = 0;
    const auto [end, error] =
        std::from_chars(rest.data(), rest.data() + rest.size(), parsed, std::chars_format::general);
    // The whole text must be used up, so "12abc" fails although 12 was read. An exponent is
    // accepted, "1e3" being 1000, but "1e999" is out of range, and the finite test turns away
    // "inf" and "nan", which from_chars reads.
    if (error != std::errc() || end != rest.data() + rest.size() || !std::isfinite(parsed)) {
        return false;
    }
    result = negative ? -parsed : parsed;
    return true;
}

}  // namespace Halvane::RemoteData::Adapters
