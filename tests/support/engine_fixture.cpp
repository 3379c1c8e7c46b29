#include "support/engine_fixture.h"

namespace testing_support {

void Recorder::Record(Callback callback, std::string_view label) {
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
    // Fixed, so that no test depends on the machine it runs on.
    options.app.deviceId = "0123456789abcdef0123456789abcdef";
    return options;
}
}  // namespace

EngineHarness::EngineHarness()
    : runtime_(std::make_unique<engine::Runtime>(clock_, OptionsFor(folder_.path()))) {}

EngineHarness::~EngineHarness() = default;

void EngineHarness::Step(int frames, double secondsPerFrame) {
    for (int i = 0; i < frames; ++i) {
        clock_.Advance(secondsPerFrame);
        runtime_->Step();
    }
}

void EngineHarness::Restart() {
    runtime_.reset();
    runtime_ = std::make_unique<engine::Runtime>(clock_, OptionsFor(folder_.path()));
}

Recorder& EngineHarness::Record(const std::string& name, bool listEveryFrame) {
    return runtime_->CreateObject(name).AddComponent<Recorder>(calls, name, listEveryFrame);
}

}  // namespace testing_support
