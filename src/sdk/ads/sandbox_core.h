// Private to the ads sandbox (its tests aside).
#pragma once
// What its ads, views and consent share. The clock they are timed on
// (the runtime's unscaled clock), the queue that delivers their completions and events on the
// main thread, the record of every call and event, and what is on screen.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/handle.h"
#include "engine/record_file.h"
#include "sdk/ads/ads_sandbox.h"
#include "sdk/ads/sandbox_config.h"

namespace ads_sandbox {

class Dispatcher;

// A record line: fields in the order they are set.
using Line = nlohmann::ordered_json;

// Something on screen, with what its creative is worked out from each time it is asked.
struct ScreenEntry {
    Creative creative;
    double shownAt = 0;
    double closableAfter = 0;
    std::optional<double> rewardAfter;  // rewarded ads
    bool rewardEarned = false;
    std::function<bool()> closeByPerson;  // full-screen ads; returns whether it closed
};

class Core : public std::enable_shared_from_this<Core> {
  public:
    Core(SandboxConfig config, std::filesystem::path recordFile);
    ~Core();
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    const SandboxConfig& config() const { return config_; }

    // Unscaled seconds of the current run, as its frame started; before there is a runtime 0,
    // after it the last time it had.
    double Now() const;

    // Writes one line, with the time first: {"t": Now(), ...the line's fields}.
    void Record(const Line& line);
    // Records `kind` ("call" or "event") named `name` with `fields` after it.
    void Record(std::string_view kind, std::string_view name, Line fields = Line::object());

    // Runs `work` on the main thread in the first frame that starts `delay` seconds from now or
    // later, and never before the next delivery: not inside the caller's call.
    void After(double delay, std::function<void()> work);
    // Runs what is due; the dispatcher calls it once a frame.
    void Deliver();
    // Drops everything pending and everything on screen; nothing is queued after it.
    void Teardown();
    bool tornDown() const { return tornDown_; }

    std::uint64_t NextId() { return ++lastId_; }

    // A full-screen ad takes the screen from the app, as on a phone: the app is told it pauses
    // while the ad shows and resumes when it closes (the engine's app-pause callbacks).
    void PauseApp(bool paused);

    // Why a load of `format` for `adUnitId` fails, as the file says; none when it fills. Banner
    // views take units of either banner format.
    std::optional<ads_sdk::AdError> LoadError(std::string_view adUnitId, Format format) const;

    // The screen. Put returns the entry's key.
    std::uint64_t Put(ScreenEntry entry);
    ScreenEntry* Find(std::uint64_t key);
    void Remove(std::uint64_t key);
    bool FullScreenShowing() const;
    std::vector<Creative> Showing() const;
    bool CloseByPerson();

    std::vector<std::string> Records() const { return lines_; }
    const std::filesystem::path& recordPath() const { return file_.file(); }

  private:
    void EnsureDispatcher();

    SandboxConfig config_;
    engine::RecordFile file_;
    std::vector<std::string> lines_;
    std::size_t keptBytes_ = 0;
    bool keptFull_ = false;

    struct Pending {
        double at;
        std::uint64_t order;
        bool operator<(const Pending& other) const {
            return at != other.at ? at < other.at : order < other.order;
        }
    };
    std::map<Pending, std::function<void()>> pending_;
    std::uint64_t nextOrder_ = 0;
    std::uint64_t generation_ = 0;
    engine::Ref<Dispatcher> dispatcher_;
    bool tornDown_ = false;

    std::map<std::uint64_t, ScreenEntry> screen_;
    std::uint64_t lastScreenKey_ = 0;
    std::uint64_t lastId_ = 0;
    // The time last read while a runtime ran, for the records made after it has gone.
    mutable double lastNow_ = 0;
};

// Adds the fields of `more` (an object) to `into`, after its own.
void Merge(Line& into, const Line& more);
// The fields of an ad error in the record.
Line ErrorFields(const ads_sdk::AdError& error);
// The fields of a paid event in the record.
Line PaidFields(const ads_sdk::AdValue& value);
// The SDK's full text form of an error: a JSON-like text with its code, message and domain.
std::string FullText(const ads_sdk::AdError& error);
// A load's error as the SDK hands it over, its full text form filled in.
ads_sdk::LoadAdError LoadFailure(const ads_sdk::AdError& error);

// Records an event with the fields of `line` and then of `more`, then tells it to `handler`
// (which may be empty). The handler is copied first: it may give the ad new handlers, or drop it.
template <class Handler, class... Args>
void RaiseEvent(Core& core, std::string_view name, Line line, const Line& more,
                const Handler& handler, const Args&... args) {
    if (core.tornDown()) return;
    Merge(line, more);
    core.Record("event", name, line);
    const Handler copy = handler;
    if (copy) copy(args...);
}

}  // namespace ads_sandbox
