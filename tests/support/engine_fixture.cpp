/*
 * Steps a runtime by hand: each frame method first moves the virtual clock, then steps the runtime
 * once at that time. Run and RunUntil turn seconds into whole frames and go through Frame. Restart
 * swaps the runtime but keeps the clock, the folder and the callback log.
 */
#include "support/engine_fixture.h"

#include <cmath>

namespace testing_support {

void Recorder::Record(Callback callback, std::string_view label) {
    // Counted before the action runs, so an action that calls Count sees this callback included.
    ++counts_[Index(callback)];
    const bool everyFrame = callback == Callback::PhysicsStep || callback == Callback::Frame ||
                            callback == Callback::LateFrame || callback == Callback::InterfaceDraw;
    if (!everyFrame || listEveryFrame_) log_->Add(name_ + "." + std::string(label));
    // A copy: the action may replace itself.
    if (auto action = actions_[Index(callback)]) action(*this);
}

namespace {
engine::RuntimeOptions OptionsFor(const std::filesystem::path& folder) {
    engine::RuntimeOptions options;
    options.app.dataFolder = folder;
    options.app.deviceId = EngineHarness::kDeviceId;
    return options;
}
}  // namespace

EngineHarness::EngineHarness() {
    MakeRuntime();
}

// runtime_ stays null until UseRuntime is called; runtime() and the frame methods dereference it.
EngineHarness::EngineHarness(WithoutRuntime) {}

EngineHarness::~EngineHarness() = default;

void EngineHarness::Frame(double seconds) {
    clock_.Advance(seconds);
    runtime_->Step();
}

void EngineHarness::FrameAt(double time) {
    clock_.AdvanceTo(time);
    runtime_->Step();
}

void EngineHarness::Step(int frames, double secondsPerFrame) {
    for (int i = 0; i < frames; ++i) Frame(secondsPerFrame);
}

void EngineHarness::Run(double seconds) {
    Step(FramesIn(seconds));
}

double EngineHarness::RunUntil(const std::function<bool()>& done, double seconds) {
    const double start = clock_.Now();
    // done is asked before each frame: if it already holds, nothing is stepped and 0 is returned.
    for (int frame = 0; frame < FramesIn(seconds) && !done(); ++frame) Frame();
    return clock_.Now() - start;
}

void EngineHarness::Restart() {
    MakeRuntime();
}

void EngineHarness::MakeRuntime() {
    // One runtime at a time: the old one goes before the new one is made.
    UseRuntime(nullptr);
    ownRuntime_.reset();
    ownRuntime_ = std::make_unique<engine::Runtime>(clock_, OptionsFor(folder_.path()));
    UseRuntime(ownRuntime_.get());
}

Recorder& EngineHarness::Record(const std::string& name, bool listEveryFrame) {
    return runtime().CreateObject(name).AddComponent<Recorder>(calls, name, listEveryFrame);
}

int EngineHarness::FramesIn(double seconds) {
    // At 32 frames per second, 0.1 s is 3.2 and gives 3 frames; under 1/64 s gives none.
    return static_cast<int>(std::lround(seconds / kFrame));
}

}  // namespace testing_support
