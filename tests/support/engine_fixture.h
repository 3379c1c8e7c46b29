#pragma once
// An engine on a virtual clock with a data folder of its own, stepped by hand, and a recorder
// component that writes each callback it receives into one ordered list.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/clock.h"
#include "engine/component.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/preferences.h"
#include "engine/runtime.h"
#include "support/temp_folder.h"

namespace testing_support {

enum class Callback {
    Created,
    Enabled,
    FirstFrame,
    PhysicsStep,
    Frame,
    LateFrame,
    InterfaceDraw,
    Disabled,
    Destroyed,
    AppPause,
};
inline constexpr std::size_t kCallbackKinds = 10;

// The ordered list of callbacks that every Recorder sharing it has received, as "name.callback":
// created, enabled, first, physics, frame, late, draw, disabled, destroyed, paused, resumed.
class CallbackLog {
  public:
    void Add(std::string line) { lines_.push_back(std::move(line)); }
    // Everything recorded since the last call, leaving the list empty.
    std::vector<std::string> Take() { return std::exchange(lines_, {}); }
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    std::vector<std::string> lines_;
};

// A component that records its callbacks and can act inside any of them. The every-frame kinds
// (physics, frame, late, draw) are always counted but listed only when asked for, so that lists
// stay short.
class Recorder : public engine::Component {
  public:
    using Action = std::function<void(Recorder&)>;

    Recorder(CallbackLog& log, std::string name, bool listEveryFrame = false)
        : log_(&log), name_(std::move(name)), listEveryFrame_(listEveryFrame) {}

    const std::string& name() const { return name_; }
    // Runs `action` inside the callback, after recording it; replaces an earlier action.
    Recorder& On(Callback callback, Action action) {
        actions_[Index(callback)] = std::move(action);
        return *this;
    }
    int Count(Callback callback) const { return counts_[Index(callback)]; }

  protected:
    void OnCreated() override { Record(Callback::Created, "created"); }
    void OnEnabled() override { Record(Callback::Enabled, "enabled"); }
    void OnFirstFrame() override { Record(Callback::FirstFrame, "first"); }
    void OnPhysicsStep() override { Record(Callback::PhysicsStep, "physics"); }
    void OnFrame() override { Record(Callback::Frame, "frame"); }
    void OnLateFrame() override { Record(Callback::LateFrame, "late"); }
    void OnInterfaceDraw() override { Record(Callback::InterfaceDraw, "draw"); }
    void OnDisabled() override { Record(Callback::Disabled, "disabled"); }
    void OnDestroyed() override { Record(Callback::Destroyed, "destroyed"); }
    void OnAppPause(bool paused) override {
        Record(Callback::AppPause, paused ? "paused" : "resumed");
    }

  private:
    static std::size_t Index(Callback callback) { return static_cast<std::size_t>(callback); }
    void Record(Callback callback, std::string_view label);

    CallbackLog* log_;
    std::string name_;
    bool listEveryFrame_;
    std::array<int, kCallbackKinds> counts_{};
    std::array<Action, kCallbackKinds> actions_;
};

// One runtime on a virtual clock, with a fresh data folder, a callback log and a log capture: the
// base of every test harness here (LocalBackendRun adds the local backend, GameRun the game's
// scenes, SessionRun runs the program's own session instead of a bare runtime). Usable on its
// own (one per case of a table) and as the base of EngineTest.
class EngineHarness {
  public:
    static constexpr int kFramesPerSecond = 32;
    // The tests' one frame length. Exact in binary, so that frame times add up without rounding.
    static constexpr double kFrame = 1.0 / kFramesPerSecond;
    // Fixed, so that no test depends on the machine it runs on.
    static constexpr const char* kDeviceId = "0123456789abcdef0123456789abcdef";

    EngineHarness();
    virtual ~EngineHarness();
    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

    engine::VirtualClock& clock() { return clock_; }
    engine::Runtime& runtime() { return *runtime_; }
    engine::LogCapture& log() { return log_; }
    const std::filesystem::path& dataFolder() const { return folder_.path(); }

    // Advances the clock by `seconds`, then steps one frame.
    void Frame(double seconds = kFrame);
    // Moves the clock to `time`, then steps one frame.
    void FrameAt(double time);
    // `frames` times: advances the clock by `secondsPerFrame`, then steps one frame.
    void Step(int frames = 1, double secondsPerFrame = kFrame);
    // The whole number of frames nearest to `seconds` of clock time.
    void Run(double seconds);
    // Frames until `done()` holds, at most `seconds`; returns the clock time they took.
    double RunUntil(const std::function<bool()>& done, double seconds);
    // Frames for a driver of the game (a script, the bot) until it has finished, at most
    // `seconds`: each frame is stepped, then handed to `driver.Update`, then to `eachFrame`.
    // Returns false as soon as the driver reports a failure.
    template <class Driver>
    bool Drive(Driver& driver, double seconds, const std::function<void()>& eachFrame = {}) {
        for (int frame = 0; frame < FramesIn(seconds) && !driver.finished(); ++frame) {
            Frame();
            if (!driver.Update(runtime())) return false;
            if (eachFrame) eachFrame();
        }
        return true;
    }
    // Ends this runtime and makes a fresh one on the same clock and data folder.
    virtual void Restart();
    // The preferences as the disk holds them now, loaded by a store of their own as the next
    // process would load them: what a crash at this moment would keep.
    std::unique_ptr<engine::PreferenceStore> OnDisk() {
        return std::make_unique<engine::PreferenceStore>(runtime().preferences().file());
    }

    // A new active root object named `name` carrying a Recorder of the same name.
    Recorder& Record(const std::string& name, bool listEveryFrame = false);

    // Declared before the runtime, which records into it while it is torn down.
    CallbackLog calls;

  protected:
    // For a layer whose runtime is made by what it tests: none is made here, and the layer
    // hands over the one it has (or nullptr once it is gone) with UseRuntime.
    struct WithoutRuntime {};
    explicit EngineHarness(WithoutRuntime);
    void UseRuntime(engine::Runtime* runtime) { runtime_ = runtime; }

  private:
    // Frames of kFrame that `seconds` round to.
    static int FramesIn(double seconds);
    // Replaces the runtime this harness owns with a fresh one.
    void MakeRuntime();

    engine::LogCapture log_;
    TempFolder folder_;
    engine::VirtualClock clock_;
    std::unique_ptr<engine::Runtime> ownRuntime_;
    engine::Runtime* runtime_ = nullptr;
};

class EngineTest : public ::testing::Test, public EngineHarness {
  protected:
    // The harness's, not the test's own Run.
    using EngineHarness::Run;
};

}  // namespace testing_support
