#include "sdk/ads/sandbox_core.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/runtime.h"

namespace ads_sandbox {

// The sandbox's hidden per-frame object: delivers what has come due, on the main thread. It holds
// the sandbox weakly, so a sandbox that is gone raises nothing.
class Dispatcher final : public engine::Component {
  public:
    explicit Dispatcher(std::weak_ptr<Core> core) : core_(std::move(core)) {}

  protected:
    void OnFrame() override {
        if (auto core = core_.lock()) core->Deliver();
    }

  private:
    std::weak_ptr<Core> core_;
};

Core::Core(SandboxConfig config, std::filesystem::path recordFile)
    : config_(std::move(config)),
      file_(std::move(recordFile), "ads sandbox", AdsSandbox::kMaxRecordBytes) {}

// The dispatcher's object is left to its runtime: it holds the sandbox weakly and does nothing
// once the sandbox is gone, and a sandbox may end while its runtime is being torn down.
Core::~Core() = default;

double Core::Now() const {
    const engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
    if (runtime != nullptr) lastNow_ = runtime->time().unscaledTime();
    return lastNow_;
}

void Core::Record(const Line& fields) {
    Line line;
    line["t"] = Now();
    Merge(line, fields);
    // Bytes that are not UTF-8 (an ad unit id from a remote value) are replaced, not thrown on.
    std::string text = line.dump(-1, ' ', false, Line::error_handler_t::replace);
    if (!keptFull_) {
        if (keptBytes_ + text.size() > AdsSandbox::kMaxKeptRecordBytes) {
            keptFull_ = true;
            engine::LogWarning("ads sandbox: this run's records passed " +
                               std::to_string(AdsSandbox::kMaxKeptRecordBytes) +
                               " bytes; later ones are kept in ads.jsonl only");
        } else {
            keptBytes_ += text.size();
            lines_.push_back(text);
        }
    }
    if (auto failure = file_.Append(text + "\n")) engine::LogError(*failure);
}

void Core::Record(std::string_view kind, std::string_view name, Line fields) {
    Line line;
    line[std::string(kind)] = name;
    Merge(line, fields);
    Record(line);
}

void Core::PauseApp(bool paused) {
    engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
    if (tornDown_ || runtime == nullptr) return;
    Record("event", "appPaused", Line{{"paused", paused}});
    runtime->SetAppPaused(paused);
}

void Core::EnsureDispatcher() {
    engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
    if (runtime == nullptr) return;
    if (generation_ != engine::Runtime::Generation()) {
        // A new run: what the last one left pending belongs to a game that has ended.
        if (generation_ != 0 && (!pending_.empty() || !screen_.empty())) {
            Record("event", "runEnded", Line{{"dropped", pending_.size()}});
        }
        pending_.clear();
        screen_.clear();
        generation_ = engine::Runtime::Generation();
        dispatcher_ = nullptr;
    }
    if (dispatcher_.Get() != nullptr) return;
    engine::Object& object = runtime->CreateObject("AdsSandboxDispatcher");
    runtime->KeepAcrossLoads(object);
    dispatcher_ = object.AddComponent<Dispatcher>(weak_from_this()).ref<Dispatcher>();
}

void Core::After(double delay, std::function<void()> work) {
    if (tornDown_) return;
    EnsureDispatcher();
    pending_.emplace(Pending{Now() + std::max(delay, 0.0), nextOrder_++}, std::move(work));
}

void Core::Deliver() {
    if (tornDown_) return;
    EnsureDispatcher();
    const double now = Now();
    // Most frames have nothing due: they take no share of the sandbox and make no list.
    if (pending_.empty() || pending_.begin()->first.at > now) return;
    // What is due now; what it queues waits for the next frame at the earliest.
    std::vector<std::function<void()>> due;
    while (!pending_.empty() && pending_.begin()->first.at <= now) {
        due.push_back(std::move(pending_.begin()->second));
        pending_.erase(pending_.begin());
    }
    // Held here, so that a handler that drops the last link to the sandbox cannot end it midway.
    const auto keep = shared_from_this();
    for (auto& work : due) {
        if (tornDown_) return;
        work();
    }
}

void Core::Teardown() {
    if (tornDown_) return;
    Record("event", "teardown", Line{{"dropped", pending_.size()}});
    tornDown_ = true;
    pending_.clear();
    screen_.clear();
}

std::uint64_t Core::Put(ScreenEntry entry) {
    const std::uint64_t key = ++lastScreenKey_;
    if (!tornDown_) screen_.emplace(key, std::move(entry));
    return key;
}

ScreenEntry* Core::Find(std::uint64_t key) {
    const auto found = screen_.find(key);
    return found == screen_.end() ? nullptr : &found->second;
}

void Core::Remove(std::uint64_t key) {
    screen_.erase(key);
}

bool Core::FullScreenShowing() const {
    return std::any_of(screen_.begin(), screen_.end(), [](const auto& entry) {
        return entry.second.creative.kind == Creative::Kind::FullScreen;
    });
}

std::vector<Creative> Core::Showing() const {
    const double now = Now();
    std::vector<Creative> shown;
    for (const auto kind :
         {Creative::Kind::Banner, Creative::Kind::FullScreen, Creative::Kind::ConsentForm}) {
        for (const auto& [key, entry] : screen_) {
            if (entry.creative.kind != kind) continue;
            Creative creative = entry.creative;
            creative.shownSeconds = std::max(now - entry.shownAt, 0.0);
            creative.secondsToClosable = std::max(entry.closableAfter - creative.shownSeconds, 0.0);
            creative.closable =
                kind == Creative::Kind::FullScreen && creative.shownSeconds >= entry.closableAfter;
            if (entry.rewardAfter) {
                creative.secondsToReward =
                    entry.rewardEarned ? 0.0
                                       : std::max(*entry.rewardAfter - creative.shownSeconds, 0.0);
            }
            shown.push_back(std::move(creative));
        }
    }
    return shown;
}

bool Core::CloseByPerson() {
    for (auto& [key, entry] : screen_) {
        if (entry.creative.kind != Creative::Kind::FullScreen || !entry.closeByPerson) continue;
        // Copied: closing removes the entry.
        const auto close = entry.closeByPerson;
        return close();
    }
    return false;
}

std::optional<ads_sdk::AdError> Core::LoadError(std::string_view adUnitId, Format format) const {
    const auto banner = [](Format f) { return f == Format::Banner || f == Format::Rectangle; };
    const UnitBehaviour& unit = config_.For(adUnitId);
    if (adUnitId.empty()) {
        return ads_sdk::AdError{1, "Invalid request: the ad unit id is empty.", "ads-sandbox", ""};
    }
    if (unit.format && *unit.format != format && !(banner(*unit.format) && banner(format))) {
        return ads_sdk::AdError{1,
                                "Invalid request: the ad unit is for " +
                                    std::string(FormatName(*unit.format)) + " ads.",
                                "ads-sandbox", ""};
    }
    if (!unit.fills) return unit.error;
    return std::nullopt;
}

void Merge(Line& into, const Line& more) {
    if (!more.is_object()) return;
    for (auto field = more.begin(); field != more.end(); ++field) into[field.key()] = field.value();
}

Line ErrorFields(const ads_sdk::AdError& error) {
    return Line{{"code", error.code}, {"message", error.message}, {"domain", error.domain}};
}

Line PaidFields(const ads_sdk::AdValue& value) {
    return Line{{"micros", value.valueMicros},
                {"currency", value.currencyCode},
                {"precision", PrecisionName(value.precision)}};
}

ads_sdk::LoadAdError LoadFailure(const ads_sdk::AdError& error) {
    ads_sdk::LoadAdError failure;
    static_cast<ads_sdk::AdError&>(failure) = error;
    failure.fullText = FullText(error);
    return failure;
}

std::string FullText(const ads_sdk::AdError& error) {
    const Line text{{"Code", error.code},
                    {"Message", error.message},
                    {"Domain", error.domain},
                    {"Cause", "null"}};
    return text.dump(-1, ' ', false, Line::error_handler_t::replace);
}

}  // namespace ads_sandbox
