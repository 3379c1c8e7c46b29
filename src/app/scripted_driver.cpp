/*
 * Parses a text script into steps and plays them against the running game, a frame at a time.
 * Parse checks the steps before play and fills the list that Update later walks. A step stays
 * current until it is done, and the steps that look for something on screen fail after a timeout
 * measured on unscaled time. Buttons and labels are used only once the active scene has settled
 * for a frame. A failure is kept, so later updates return false at once, while held pointer motion
 * is fed again on each successful update.
 */
#include "app/scripted_driver.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iostream>
#include <optional>
#include <sstream>
#include <string_view>

#include "app/options.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"
#include "kits/touch/touch_names.h"
#include "platform/touch_controls.h"
#include "sdk/backend/message_file.h"

namespace app {

namespace {

using Step = ScriptedDriver::Step;

// The input a script's held buttons are held by, beside the devices' own ("key:W").
constexpr std::string_view kScriptInput = "script";

// How much of a step a failure quotes: enough to find it in the script.
constexpr std::size_t kQuotedBytes = 200;

// A step or a name as a failure quotes it: on one line and cut short, so that the failure stays
// the one line it is.
std::string Quoted(const std::string& text) {
    return "'" + engine::OneLine(text, kQuotedBytes) + "'";
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text of whitespace alone becomes empty, which is how Parse recognises a blank step.
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::stringstream stream(text);
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

// The whole of `text` as a finite number.
std::optional<double> FiniteNumber(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no leading space or plus sign, so callers trim first. Comparing rest with
    // end refuses trailing text such as "1.5s", and the finite test refuses "inf" and "nan", which
    // from_chars accepts.
    const auto [rest, failure] = std::from_chars(text.data(), end, value);
    if (failure != std::errc() || rest != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

enum class ControlKind { Button, Axis, PointerAxis };

template <std::size_t N>
bool Lists(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::optional<ControlKind> KindOfControl(std::string_view name) {
    // The order decides for a name found in more than one list: button first, then pointer axis,
    // then axis.
    if (Lists(touch_controls::kButtonNames, name)) return ControlKind::Button;
    if (Lists(touch_controls::kPointerAxisNames, name)) return ControlKind::PointerAxis;
    if (Lists(touch_controls::kAxisNames, name)) return ControlKind::Axis;
    return std::nullopt;
}

// Reads "OP" or "OP N" into the step.
engine::Status ParseButton(const std::string& part, const std::string& argument, Step& step) {
    // Splitting at whitespace makes the operation a single word: "Buy 2" gives the operation Buy
    // and the number 2, while a third word is refused.
    const std::vector<std::string> words = Words(argument);
    if (words.empty() || words.size() > 2) {
        return engine::Failure{"unknown script step: " + Quoted(part)};
    }
    step.argument = words[0];
    if (words.size() == 1) return {};
    const std::string& number = words[1];
    const char* end = number.data() + number.size();
    // Text such as "2x" stops before end and an overflowing number sets failure. Zero and negative
    // numbers are refused because Target subtracts 1 to get an index.
    const auto [rest, failure] = std::from_chars(number.data(), end, step.number);
    if (failure != std::errc() || rest != end || step.number < 1) {
        return engine::Failure{"bad button number in script: " + Quoted(part) +
                               " (buttons are numbered from 1)"};
    }
    return {};
}

// Reads "NAME" or, for a hold, "NAME = V" into the step.
engine::Status ParseControl(const std::string& part, const std::string& argument, Step& step) {
    const auto equals = argument.find('=');
    // Without an '=' the position is npos, and substr then takes the whole argument as the name.
    step.argument = Trim(argument.substr(0, equals));
    if (step.argument.empty()) {
        return engine::Failure{"a control's name is missing in script: " + Quoted(part)};
    }
    const std::optional<ControlKind> kind = KindOfControl(step.argument);
    if (!kind) {
        return engine::Failure{"unknown control " + Quoted(step.argument) +
                               " in script: " + Quoted(part)};
    }
    const bool hold = step.kind == Step::Kind::Hold;
    // With no value given, a release or a button's hold is complete; an axis or pointer axis needs
    // to know how far to be held.
    if (equals == std::string::npos) {
        if (!hold || *kind == ControlKind::Button) return {};
        return engine::Failure{"'" + step.argument +
                               "' is an axis: hold it at a value, as in 'hold " + step.argument +
                               " = 1', in script: " + Quoted(part)};
    }
    if (!hold || *kind == ControlKind::Button) {
        return engine::Failure{(hold
                                    ? "'" + step.argument + "' is a button: hold it without a value"
                                    : std::string("release takes no value")) +
                               ", in script: " + Quoted(part)};
    }
    // Everything after the first '=' must be one number, so "1 = 2" is refused. Both ends of the
    // range are allowed: an axis takes 1 but not 1.01.
    const std::optional<double> value = FiniteNumber(Trim(argument.substr(equals + 1)));
    const double limit =
        *kind == ControlKind::Axis ? 1.0 : static_cast<double>(ScriptedDriver::kMaxPointerMotion);
    if (!value || std::abs(*value) > limit) {
        return engine::Failure{
            "bad value in script: " + Quoted(part) + " (" +
            (*kind == ControlKind::Axis
                 ? std::string("an axis is held from -1 to 1")
                 : "pointer motion is an amount from -" +
                       std::to_string(ScriptedDriver::kMaxPointerMotion) + " to " +
                       std::to_string(ScriptedDriver::kMaxPointerMotion) + " a frame") +
            ")"};
    }
    step.value = static_cast<float>(*value);
    return {};
}

// The verb runs up to the first space or tab and must match exactly, case included. The step is
// reset to a Quit step holding the argument, so each branch sets only what differs and a plain
// "quit" needs nothing more.
engine::Status ParseStep(const std::string& part, Step& step) {
    const auto space = part.find_first_of(" \t");
    const std::string verb = part.substr(0, space);
    const std::string argument =
        space == std::string::npos ? std::string{} : Trim(part.substr(space + 1));
    step = Step{Step::Kind::Quit, argument};
    if (verb == "press" || verb == "click") {
        step.kind = verb == "press" ? Step::Kind::Press : Step::Kind::Click;
        return ParseButton(part, argument, step);
    }
    if (verb == "hold" || verb == "release") {
        step.kind = verb == "hold" ? Step::Kind::Hold : Step::Kind::Release;
        return ParseControl(part, argument, step);
    }
    if (verb == "wait" || verb == "pause") {
        step.kind = verb == "wait" ? Step::Kind::Wait : Step::Kind::Pause;
        const std::optional<double> seconds = FiniteNumber(argument);
        // An empty argument gives no number and is refused here too, so a wait or pause has to
        // state its length, even if that is 0.
        if (!seconds || *seconds < 0 || *seconds > static_cast<double>(kMaxSeconds)) {
            return engine::Failure{"bad " + verb + " in script: " + Quoted(part) + " (a " + verb +
                                   " is from 0 to " + std::to_string(kMaxSeconds) + " seconds)"};
        }
        step.seconds = *seconds;
        return {};
    }
    // A scene step without a name falls through to the unknown step failure at the end, as do
    // labels and quit when they are given an argument.
    if (verb == "scene" && !argument.empty()) {
        step.kind = Step::Kind::Scene;
        return {};
    }
    if (verb == "labels" && argument.empty()) {
        step.kind = Step::Kind::Labels;
        return {};
    }
    if (verb == "quit" && argument.empty()) return {};
    if (verb == "push") {
        step.kind = Step::Kind::Push;
        // The message is read here only to refuse a bad one before the run plays; the step keeps
        // the text, which is handed to the push sink when its turn comes.
        if (const auto message = local_backend::ReadMessage(argument); !message) {
            return engine::Failure{"bad push message in script: " + Quoted(part) + " (" +
                                   engine::OneLine(message.error(), kQuotedBytes) + ")"};
        }
        return {};
    }
    return engine::Failure{"unknown script step: " + Quoted(part)};
}

// The script's steps: split at each ';' that is not inside a push step's braces (or a text
// within them).
std::vector<std::string> SplitSteps(const std::string& script) {
    // Starts with one empty part, to which characters are added. A trailing ';' therefore leaves
    // an empty last part, which Parse skips.
    std::vector<std::string> parts(1);
    int depth = 0;
    bool inText = false;
    bool escaped = false;
    for (const char c : script) {
        // Inside a text, braces and semicolons are plain characters. In push {"a":"x;}"};quit the
        // first ';' and the first '}' belong to the text, so the split falls at the second ';' and
        // gives two steps.
        if (inText) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // text.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inText = false;
            }
        } else if (depth > 0 && c == '"') {
            inText = true;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && depth > 0) {
            // A '}' with no open brace is kept as ordinary text, so the depth cannot go below 0. A
            // '{' left open keeps the rest of the script in one step.
            --depth;
        } else if (c == ';' && depth == 0) {
            parts.emplace_back();
            continue;
        }
        parts.back() += c;
    }
    return parts;
}

// How the log and failures name a press or click step's button.
std::string Describe(const Step& step) {
    return step.number ? step.argument + " " + std::to_string(step.number) : step.argument;
}

}  // namespace

ScriptedDriver::ScriptedDriver() : ScriptedDriver(std::cout) {}

ScriptedDriver::ScriptedDriver(std::ostream& labels) : labels_(labels) {}

// Steps are appended as they parse: a second call adds to the first, and a failure leaves the
// steps before the bad one in the list.
engine::Status ScriptedDriver::Parse(const std::string& script) {
    for (std::string part : SplitSteps(script)) {
        part = Trim(part);
        if (part.empty()) continue;
        Step step{Step::Kind::Quit, {}};
        if (engine::Status parsed = ParseStep(part, step); !parsed) return parsed;
        steps_.push_back(step);
    }
    return {};
}

// Returns false so that a caller can return its result directly. The flag set here makes each
// later Update stop before running steps.
bool ScriptedDriver::Fail(const std::string& why) {
    failed_ = true;
    failure_ = why;
    engine::LogError("Script failed: " + why);
    return false;
}

// Looks the button up afresh on each try, as the screen may have changed. "Buy 2" takes index 1 of
// the matching buttons; if fewer are shown or that one is not usable, the result is nullptr and
// the step tries again next frame.
engine::Button* ScriptedDriver::Target(engine::Runtime& runtime, const Step& step) {
    if (!step.number) return engine::FindButtonByOperation(runtime, step.argument);
    const auto buttons = engine::FindButtonsByOperation(runtime, step.argument);
    const auto index = static_cast<std::size_t>(step.number - 1);
    engine::Button* button = index < buttons.size() ? buttons[index] : nullptr;
    return button && button->usable() ? button : nullptr;
}

// Counts the matching buttons at the moment of failure. For "Buy 3" with two shown, the text ends
// in "(2 shown)". Only a numbered step whose button is among those shown gets the second message;
// a step without a number gets the first, without a count.
std::string ScriptedDriver::Missing(engine::Runtime& runtime, const Step& step) {
    const std::size_t shown = engine::FindButtonsByOperation(runtime, step.argument).size();
    if (!step.number || shown < static_cast<std::size_t>(step.number)) {
        const std::string count = step.number ? " (" + std::to_string(shown) + " shown)" : "";
        return "no button for '" + Describe(step) + "' appeared" + count;
    }
    return "the button for '" + Describe(step) + "' stayed disabled or not interactable";
}

bool ScriptedDriver::ClickThroughPointer(engine::Runtime& runtime, engine::Button& button,
                                         bool& covered) {
    covered = false;
    const auto* rect = button.object().GetComponent<engine::RectTransform>();
    // A button without a rectangle has no point to click; covered stays false, so a timeout is
    // then explained by Missing.
    if (!rect) return false;
    const engine::Vector2 centre = rect->ScreenRect().center();
    // A click lands on whatever is on top there; only a click that reaches this button counts.
    if (engine::FindButtonAt(runtime, centre) != &button) {
        covered = true;
        return false;
    }
    return engine::ClickAt(runtime, centre);
}

void ScriptedDriver::PrintLabels(engine::Runtime& runtime) {
    for (const engine::Text* text : engine::FindShownTexts(runtime)) {
        std::string shown;
        for (const char c : text->text()) {
            // A line break is written as a backslash and an n, so that a text of several lines
            // still takes one line of output.
            if (c == '\n') {
                shown += "\\n";
            } else {
                shown += c;
            }
        }
        labels_ << text->object().name() << ": " << shown << '\n';
    }
    labels_.flush();
}

void ScriptedDriver::Control(engine::Runtime& runtime, const Step& step) {
    const bool hold = step.kind == Step::Kind::Hold;
    auto& controls = touch_controls::GetControls(runtime);
    const std::string& name = step.argument;
    // ParseControl lets only known names through, so the optional holds a value here.
    switch (*KindOfControl(name)) {
        case ControlKind::Button:
            controls.SetButtonFrom(name, kScriptInput, hold);
            break;
        case ControlKind::Axis:
            controls.SetAxis(name, hold ? step.value : 0.0f);
            break;
        case ControlKind::PointerAxis:
            // Dropping the earlier entry keeps one sweep per name: a second hold replaces the
            // amount instead of adding to it, and a release leaves none.
            std::erase_if(sweeps_, [&](const auto& sweep) { return sweep.first == name; });
            if (hold) sweeps_.emplace_back(name, step.value);
            break;
    }
    engine::LogInfo(std::string("Script ") + (hold ? "held " : "released ") + name);
}

// Compares load serials, not names, so a reload of the same scene starts the wait again. A serial
// first seen at frame 120 gives false for that frame and true from frame 121. It has to run on
// each update, since it also records the scene name that scene steps compare with.
bool ScriptedDriver::SceneSettled(engine::Runtime& runtime) {
    const engine::Scene* scene = runtime.activeScene();
    const std::uint64_t serial = scene ? scene->loadSerial() : 0;
    if (serial != sceneSerialSeen_) {
        sceneSerialSeen_ = serial;
        sceneNameSeen_ = scene ? scene->name() : std::string{};
        sceneSeenFrame_ = runtime.time().frameCount();
    }
    return runtime.time().frameCount() > sceneSeenFrame_;
}

bool ScriptedDriver::Update(engine::Runtime& runtime) {
    if (failed_) return false;
    // Steps run before the sweeps are fed, so a new hold moves the pointer in this same update and
    // a release stops it at once.
    if (!RunSteps(runtime)) return false;
    // Pointer motion counts for one frame only, so a held sweep is fed again for every frame.
    if (!sweeps_.empty()) {
        auto& controls = touch_controls::GetControls(runtime);
        for (const auto& [name, amount] : sweeps_) controls.AddAxisDelta(name, amount);
    }
    return true;
}

// Returns false only when the script has failed; true covers both a step that is still waiting and
// a finished script.
bool ScriptedDriver::RunSteps(engine::Runtime& runtime) {
    const bool settled = SceneSettled(runtime);
    const double now = runtime.time().unscaledTime();
    // Several steps may complete in one frame (a press, then the next press on the same screen).
    while (next_ < steps_.size()) {
        const Step& step = steps_[next_];
        // A negative start marks a step not yet begun. Its time counts from the first update that
        // reaches it, on the unscaled clock, so a game time scale of 0 does not hold up waits or
        // timeouts.
        if (stepStarted_ < 0) stepStarted_ = now;
        const bool late = now - stepStarted_ > kStepTimeout;
        bool done = false;
        switch (step.kind) {
            case Step::Kind::Press: {
                engine::Button* button = settled ? Target(runtime, step) : nullptr;
                // A click the button does not accept leaves the step undone, and it is tried again
                // next frame until the timeout.
                done = button && button->Click();
                if (done) engine::LogInfo("Script pressed " + Describe(step));
                if (!done && late) return Fail(Missing(runtime, step));
                break;
            }
            case Step::Kind::Click: {
                engine::Button* button = settled ? Target(runtime, step) : nullptr;
                bool covered = false;
                done = button && ClickThroughPointer(runtime, *button, covered);
                if (done) engine::LogInfo("Script clicked " + Describe(step));
                if (!done && late) {
                    // covered describes this frame's try only, so the message gives the state at
                    // the timeout, not an earlier one.
                    return Fail(covered ? "the button for '" + Describe(step) +
                                              "' stayed covered where it would be clicked"
                                        : Missing(runtime, step));
                }
                break;
            }
            case Step::Kind::Labels:
                done = settled;
                if (done) PrintLabels(runtime);
                if (!done && late) return Fail("the screen never showed a first frame to read");
                break;
            case Step::Kind::Hold:
            case Step::Kind::Release:
                Control(runtime, step);
                done = true;
                break;
            case Step::Kind::Wait:
                // Waits have no timeout. They end on a whole frame: at 30 frames a second, "wait
                // 0.05" is done two frames after it began, at about 0.067 s.
                done = now - stepStarted_ >= step.seconds;
                break;
            case Step::Kind::Pause:
                // The flag lets the pause be sent once, though this case runs every frame until
                // the time is up. A pause of 0 seconds pauses and resumes within one update.
                if (!paused_) {
                    paused_ = true;
                    engine::LogInfo("Script paused the app");
                    runtime.SetAppPaused(true);
                }
                done = now - stepStarted_ >= step.seconds;
                if (done) {
                    paused_ = false;
                    engine::LogInfo("Script resumed the app");
                    runtime.SetAppPaused(false);
                }
                break;
            case Step::Kind::Scene:
                // Completes at once if the named scene is already active and settled.
                done = settled && sceneNameSeen_ == step.argument;
                if (!done && late) {
                    return Fail("scene '" + step.argument + "' did not become active");
                }
                break;
            case Step::Kind::Quit:
                // RunLoop::Run looks at the request after Update returns, so steps behind this one
                // that can complete at once still run in this frame.
                runtime.application().Quit();
                done = true;
                break;
            case Step::Kind::Push: {
                // Pushes are not tried again: a missing sink or a refused message fails the script
                // in the same frame.
                if (!pushSink_) return Fail("no cloud messaging takes the script's push steps");
                if (const engine::Status pushed = pushSink_(step.argument); !pushed) {
                    return Fail("push refused: " + pushed.error());
                }
                engine::LogInfo("Script pushed a message");
                done = true;
                break;
            }
        }
        if (!done) return true;
        ++next_;
        // Clears the start time so that the next step gets its own, and with it a full timeout.
        stepStarted_ = -1;
        // A press changes the screen only from the next frame on.
        if (step.kind == Step::Kind::Press || step.kind == Step::Kind::Click) return true;
    }
    return true;
}

}  // namespace app
