#include "sdk/backend/local_backend.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/record_file.h"
#include "sdk/backend/local_remote_config.h"

namespace local_backend {

using backend_sdk::DependencyStatus;
using backend_sdk::Parameter;

namespace {

constexpr std::size_t kMaxNameLength = 40;
// The analytics file grows with the run, as the service's own record would.
constexpr std::size_t kUncapped = std::numeric_limits<std::size_t>::max();
constexpr std::size_t kMaxTextValueLength = 100;
constexpr const char* kNamingRule = "1-40 letters, digits or underscores, starting with a letter";

// ASCII only, on purpose: the service's rule is about ASCII, and the <cctype> functions depend on
// the locale and are undefined for negative chars.
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool FollowsNamingRule(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength || !IsLetter(name.front())) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return IsLetter(c) || IsDigit(c) || c == '_'; });
}

// The limit counts characters, not bytes, so multi-byte UTF-8 text is not flagged early.
std::size_t CharacterCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// What the real service would refuse in this event, one text per problem.
std::vector<std::string> NamingProblems(std::string_view name,
                                        const std::vector<Parameter>& parameters) {
    std::vector<std::string> problems;
    const std::string event = "analytics event \"" + std::string(name) + "\"";
    if (!FollowsNamingRule(name)) {
        problems.push_back(event + ": the event name breaks the service naming rule (" +
                           kNamingRule + "); the real service would refuse it");
    }
    for (const auto& parameter : parameters) {
        if (!FollowsNamingRule(parameter.name)) {
            problems.push_back(event + ": parameter name \"" + parameter.name +
                               "\" breaks the service naming rule (" + kNamingRule +
                               "); the real service would refuse it");
        }
        const auto* text = std::get_if<std::string>(&parameter.value);
        if (text != nullptr && CharacterCount(*text) > kMaxTextValueLength) {
            problems.push_back(event + ": the text value of \"" + parameter.name + "\" has " +
                               std::to_string(CharacterCount(*text)) +
                               " characters, more than the service's 100");
        }
    }
    return problems;
}

using ParameterValue = decltype(Parameter::value);

// Keeps the value's JSON type: integers stay integers, so a reader can tell 2 from 2.0.
nlohmann::ordered_json ToJson(const ParameterValue& value) {
    return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value);
}

}  // namespace

// Shared by the whole process's analytics calls, from any thread: one mutex keeps the tap and the
// file in the same order.
class LocalAnalytics final : public backend_sdk::Analytics {
  public:
    LocalAnalytics(std::filesystem::path file, engine::Clock& clock)
        : clock_(clock), file_(std::move(file), "analytics", kUncapped) {}

    ~LocalAnalytics() override = default;

    LocalAnalytics(const LocalAnalytics&) = delete;
    LocalAnalytics& operator=(const LocalAnalytics&) = delete;

    using Analytics::LogEvent;

    void SetAnalyticsCollectionEnabled(bool enabled) override {
        std::lock_guard lock(mutex_);
        enabled_ = enabled;
    }

    void SetUserId(std::string userId) override {
        std::lock_guard lock(mutex_);
        userId_ = std::move(userId);
    }

    void LogEvent(std::string_view name, std::vector<Parameter> parameters) override {
        std::vector<std::string> warnings;
        std::optional<std::string> fileError;
        {
            std::lock_guard lock(mutex_);
            if (!enabled_) return;
            auto problems = NamingProblems(name, parameters);
            RecordedEvent event{std::string(name), std::move(parameters), userId_, clock_.Now(),
                                !problems.empty()};
            fileError = file_.Append(LineFor(event));
            recorded_.push_back(std::move(event));
            if (recorded_.size() > LocalBackend::kMaxTappedEvents) recorded_.pop_front();
            // Once per problem, so that an event logged again and again does not flood the log.
            for (auto& problem : problems) {
                if (warned_.insert(problem).second) warnings.push_back(std::move(problem));
            }
        }
        // Logged outside the lock, so that a log sink may itself log analytics.
        for (const auto& warning : warnings) engine::LogWarning(warning);
        if (fileError) engine::LogError(*fileError);
    }

    std::vector<RecordedEvent> Recorded() const {
        std::lock_guard lock(mutex_);
        return {recorded_.begin(), recorded_.end()};
    }

  private:
    static std::string LineFor(const RecordedEvent& event) {
        // Ordered, so that a line reads in the order its fields are set here.
        nlohmann::ordered_json line;
        line["event"] = event.name;
        line["parameters"] = nlohmann::ordered_json::object();
        for (const auto& parameter : event.parameters) {
            line["parameters"][parameter.name] = ToJson(parameter.value);
        }
        line["userId"] = event.userId;
        line["time"] = event.time;
        if (event.invalidName) line["invalidName"] = true;
        // Replace bytes that are not UTF-8 instead of throwing: the call is recorded as made.
        return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    }

    mutable std::mutex mutex_;
    engine::Clock& clock_;
    engine::RecordFile file_;
    bool enabled_ = true;  // as in the real SDK
    std::string userId_;
    std::deque<RecordedEvent> recorded_;
    std::set<std::string> warned_;
};

namespace {

std::filesystem::path AnalyticsFileIn(const std::filesystem::path& dataFolder) {
    return dataFolder.empty() ? std::filesystem::path() : dataFolder / "analytics.jsonl";
}

engine::Clock& RequireClock(engine::Clock* clock) {
    if (clock == nullptr) {
        throw std::invalid_argument(
            "LocalBackend needs a clock: set Options::clock to the clock the engine runs on");
    }
    return *clock;
}

}  // namespace

LocalBackend::LocalBackend(Options options)
    : options_(std::move(options)),
      analytics_(std::make_unique<LocalAnalytics>(AnalyticsFileIn(options_.dataFolder),
                                                  RequireClock(options_.clock))),
      remoteConfig_(std::make_unique<LocalRemoteConfig>(options_.remoteConfig, *options_.clock,
                                                        options_.remoteConfigEpochMs)),
      messaging_(std::make_unique<LocalMessaging>(options_.dataFolder, *options_.clock,
                                                  options_.pushFiles)) {}

LocalBackend::~LocalBackend() = default;

engine::Task<DependencyStatus> LocalBackend::CheckAndFixDependenciesAsync() {
    engine::TaskSource<DependencyStatus> source;
    auto task = source.GetTask();
    const double delay = std::max(0.0, options_.dependencyCheckSeconds);
    // The work holds the task's source and copies of the options, not the backend, so a check
    // still pending when the backend goes away completes harmlessly.
    options_.clock->RunOnWorkerAt(
        options_.clock->Now() + delay, [source, result = options_.dependencyResult,
                                        fails = options_.dependencyCheckFails]() mutable {
            if (fails) {
                source.SetError(
                    "the dependency check failed (the local backend is set to fail it)");
            } else {
                source.SetResult(result);
            }
        });
    return task;
}

backend_sdk::Analytics& LocalBackend::analytics() {
    return *analytics_;
}

backend_sdk::RemoteConfig* LocalBackend::remoteConfig() {
    return remoteConfig_.get();
}

LocalRemoteConfig& LocalBackend::localRemoteConfig() {
    return *remoteConfig_;
}

backend_sdk::Messaging& LocalBackend::messaging() {
    return *messaging_;
}

LocalMessaging& LocalBackend::localMessaging() {
    return *messaging_;
}

std::vector<RecordedEvent> LocalBackend::RecordedEvents() const {
    return analytics_->Recorded();
}

std::filesystem::path LocalBackend::AnalyticsFile() const {
    return AnalyticsFileIn(options_.dataFolder);
}

}  // namespace local_backend
