#include "app/scripted_driver.h"

#include <charconv>
#include <sstream>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"

namespace app {

namespace {

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

engine::Status ScriptedDriver::Parse(const std::string& script) {
    std::stringstream stream(script);
    std::string part;
    while (std::getline(stream, part, ';')) {
        part = Trim(part);
        if (part.empty()) continue;
        const auto space = part.find(' ');
        const std::string verb = part.substr(0, space);
        const std::string argument =
            space == std::string::npos ? std::string{} : Trim(part.substr(space + 1));
        Step step{Step::Kind::Quit, argument};
        if (verb == "press" && !argument.empty()) {
            step.kind = Step::Kind::Press;
        } else if (verb == "click" && !argument.empty()) {
            step.kind = Step::Kind::Click;
        } else if (verb == "scene" && !argument.empty()) {
            step.kind = Step::Kind::Scene;
        } else if (verb == "wait") {
            step.kind = Step::Kind::Wait;
            const char* end = argument.data() + argument.size();
            const auto [rest, failure] = std::from_chars(argument.data(), end, step.seconds);
            if (failure != std::errc() || rest != end || step.seconds < 0) {
                return engine::Failure{"bad wait in script: '" + part + "'"};
            }
        } else if (verb == "quit" && argument.empty()) {
            step.kind = Step::Kind::Quit;
        } else {
            return engine::Failure{"unknown script step: '" + part + "'"};
        }
        steps_.push_back(step);
    }
    return {};
}

bool ScriptedDriver::Fail(const std::string& why) {
    failed_ = true;
    failure_ = why;
    engine::LogError("Script failed: " + why);
    return false;
}

bool ScriptedDriver::ClickOperation(engine::Runtime& runtime, const std::string& operation,
                                    bool& covered) {
    covered = false;
    engine::Button* button = engine::FindButtonByOperation(runtime, operation);
    if (!button) return false;
    const auto* rect = button->object().GetComponent<engine::RectTransform>();
    if (!rect) return false;
    const engine::Vector2 centre = rect->ScreenRect().center();
    // A click lands on whatever is on top there; only a click that reaches this button counts.
    if (engine::FindButtonAt(runtime, centre) != button) {
        covered = true;
        return false;
    }
    return engine::ClickAt(runtime, centre);
}

bool ScriptedDriver::SceneSettled(engine::Runtime& runtime) {
    const engine::Scene* scene = runtime.activeScene();
    const std::string name = scene ? scene->name() : std::string{};
    if (scene != sceneSeen_ || name != sceneNameSeen_) {
        sceneSeen_ = scene;
        sceneNameSeen_ = name;
        sceneSeenFrame_ = runtime.time().frameCount();
    }
    return runtime.time().frameCount() > sceneSeenFrame_;
}

bool ScriptedDriver::Update(engine::Runtime& runtime) {
    if (failed_) return false;
    const bool settled = SceneSettled(runtime);
    const double now = runtime.time().unscaledTime();
    // Several steps may complete in one frame (a press, then the next press on the same screen).
    while (next_ < steps_.size()) {
        const Step& step = steps_[next_];
        if (stepStarted_ < 0) stepStarted_ = now;
        const double elapsed = now - stepStarted_;
        bool done = false;
        switch (step.kind) {
            case Step::Kind::Press:
                done = settled && engine::PressOperation(runtime, step.argument);
                if (done) engine::LogInfo("Script pressed " + step.argument);
                if (!done && elapsed > kStepTimeout) {
                    return Fail("no button for '" + step.argument + "' appeared");
                }
                break;
            case Step::Kind::Click: {
                bool covered = false;
                done = settled && ClickOperation(runtime, step.argument, covered);
                if (done) engine::LogInfo("Script clicked " + step.argument);
                if (!done && elapsed > kStepTimeout) {
                    return Fail(covered ? "the button for '" + step.argument +
                                              "' stayed covered where it would be clicked"
                                        : "no button for '" + step.argument + "' appeared");
                }
                break;
            }
            case Step::Kind::Wait:
                done = elapsed >= step.seconds;
                break;
            case Step::Kind::Scene:
                done = settled && sceneNameSeen_ == step.argument;
                if (!done && elapsed > kStepTimeout) {
                    return Fail("scene '" + step.argument + "' did not become active");
                }
                break;
            case Step::Kind::Quit:
                runtime.application().Quit();
                done = true;
                break;
        }
        if (!done) return true;
        ++next_;
        stepStarted_ = -1;
        // A press changes the screen only from the next frame on.
        if (step.kind == Step::Kind::Press || step.kind == Step::Kind::Click) return true;
    }
    return true;
}

}  // namespace app
