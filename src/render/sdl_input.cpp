#include "render/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/ui/pointer.h"

namespace render {

namespace {

using touch_controls::Device;
using touch_controls::InputEvent;

// SDL's axis range, -32768 to 32767: both ends read as full deflection.
float AxisValue(Sint16 value) {
    return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
}

const char* MouseButtonCode(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return "mouse:left";
        case SDL_BUTTON_RIGHT:
            return "mouse:right";
        default:
            return nullptr;
    }
}

}  // namespace

engine::Vector2 PointerPixelFromWindow(int x, int y, const WindowMetrics& metrics) {
    const float scaleX = metrics.windowWidth > 0 ? static_cast<float>(metrics.drawableWidth) /
                                                       static_cast<float>(metrics.windowWidth)
                                                 : 1.0f;
    const float scaleY = metrics.windowHeight > 0 ? static_cast<float>(metrics.drawableHeight) /
                                                        static_cast<float>(metrics.windowHeight)
                                                  : 1.0f;
    return {(static_cast<float>(x) + 0.5f) * scaleX,
            static_cast<float>(metrics.drawableHeight) - (static_cast<float>(y) + 0.5f) * scaleY};
}

engine::Vector2 PointerPixelFromFinger(float x, float y, const WindowMetrics& metrics) {
    const auto width = static_cast<float>(metrics.drawableWidth);
    const auto height = static_cast<float>(metrics.drawableHeight);
    return {x * width, (1.0f - y) * height};
}

std::vector<InputEvent> TranslateEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The key stays held through the keyboard's repeats.
            if (event.key.repeat) return {};
            const char* name = SDL_GetKeyName(event.key.keysym.sym);
            if (!name || !*name) return {};
            return {{Device::Keyboard, std::string("key:") + name,
                     event.type == SDL_KEYDOWN ? 1.0f : 0.0f}};
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const char* code = MouseButtonCode(event.button.button);
            if (!code) return {};
            return {{Device::Mouse, code, event.type == SDL_MOUSEBUTTONDOWN ? 1.0f : 0.0f}};
        }
        case SDL_MOUSEMOTION: {
            std::vector<InputEvent> events;
            if (event.motion.xrel != 0) {
                events.push_back(
                    {Device::Mouse, "mouse:dx", static_cast<float>(event.motion.xrel)});
            }
            if (event.motion.yrel != 0) {
                events.push_back(
                    {Device::Mouse, "mouse:dy", static_cast<float>(event.motion.yrel)});
            }
            return events;
        }
        case SDL_MOUSEWHEEL: {
            // Some systems report "natural" scrolling flipped; the table wants away from the user
            // +.
            float notches = event.wheel.preciseY;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            if (notches == 0) return {};
            return {{Device::Mouse, "mouse:wheel", notches}};
        }
        case SDL_CONTROLLERAXISMOTION: {
            const auto axis = static_cast<SDL_GameControllerAxis>(event.caxis.axis);
            const char* name = SDL_GameControllerGetStringForAxis(axis);
            if (!name) return {};
            float value = AxisValue(event.caxis.value);
            // Triggers rest at 0 and report only the positive half.
            if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
                axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
                value = std::max(value, 0.0f);
            }
            return {{Device::Gamepad, std::string("pad:") + name, value}};
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const auto button = static_cast<SDL_GameControllerButton>(event.cbutton.button);
            const char* name = SDL_GameControllerGetStringForButton(button);
            if (!name) return {};
            return {{Device::Gamepad, std::string("pad:") + name,
                     event.type == SDL_CONTROLLERBUTTONDOWN ? 1.0f : 0.0f}};
        }
        default:
            return {};
    }
}

bool IsFullscreenToggle(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN || event.key.repeat) return false;
    const SDL_Keycode key = event.key.keysym.sym;
    const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
    return key == SDLK_F11 || (enter && (event.key.keysym.mod & KMOD_ALT) != 0);
}

bool PointerCapture::OnClick(bool wanted) {
    if (!wanted || !letGo_ || captured_) return false;
    letGo_ = false;
    return true;
}

bool PointerCapture::Decide(bool wanted, bool focused) {
    // Once a panel is up the player has what Escape was for; when it closes, the hunt goes on.
    if (!wanted) letGo_ = false;
    captured_ = wanted && focused && !letGo_;
    return captured_;
}

SdlInput::~SdlInput() {
    for (auto& [instance, controller] : controllers_) SDL_GameControllerClose(controller);
}

void SdlInput::Apply(const SDL_Event& event) {
    auto& controls = touch_controls::GetControls(runtime_);
    for (const InputEvent& input : TranslateEvent(event)) touch_controls::Apply(controls, input);
}

namespace {

// What a tap of the key or pad button in the event is known by; nullopt for other events.
std::optional<std::pair<int, int>> TapKey(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return std::pair{0, static_cast<int>(event.key.keysym.sym)};
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            return std::pair{1 + static_cast<int>(event.cbutton.which),
                             static_cast<int>(event.cbutton.button)};
        default:
            return std::nullopt;
    }
}

}  // namespace

void SdlInput::Handle(const SDL_Event& event, const WindowMetrics& metrics,
                      const FrameState& frame) {
    // The window's own key: Alt+Enter must not also press the focused button as Enter.
    if (IsFullscreenToggle(event)) return;
    NoteDevice(event);
    if (const auto tap = TapKey(event)) {
        const bool down = event.type == SDL_KEYDOWN || event.type == SDL_CONTROLLERBUTTONDOWN;
        if (down && !(event.type == SDL_KEYDOWN && event.key.repeat)) {
            pressedSinceFrame_.insert(*tap);
            // Pressed again after a tap: the earlier release is over with.
            std::erase_if(heldTaps_, [&](const SDL_Event& held) { return TapKey(held) == tap; });
        } else if (!down && pressedSinceFrame_.count(*tap)) {
            heldTaps_.push_back(event);
            return;
        }
    }
    switch (event.type) {
        case SDL_KEYDOWN:
            // Only while captured: on a panel Escape is the way back, which must not leave
            // the pointer free once the panel closes and the hunt goes on.
            if (event.key.keysym.sym == SDLK_ESCAPE && !event.key.repeat && captured()) {
                capture_.OnEscape();
            }
            Apply(event);
            break;
        case SDL_KEYUP:
        case SDL_MOUSEWHEEL:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            Apply(event);
            break;
        case SDL_MOUSEMOTION:
            // Fingers arrive as finger events; SDL's copies of them as mouse events are dropped.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            if (captured()) {
                Apply(event);
            } else {
                PointerMove(kMousePointer,
                            PointerPixelFromWindow(event.motion.x, event.motion.y, metrics));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            if (captured()) {
                Apply(event);
            } else if (event.button.button == SDL_BUTTON_LEFT &&
                       !capture_.OnClick(frame.huntInPlay)) {
                PointerDown(kMousePointer,
                            PointerPixelFromWindow(event.button.x, event.button.y, metrics));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            // A release always reaches the table, so fire never sticks when capture ends with
            // the button down.
            Apply(event);
            if (event.button.button == SDL_BUTTON_LEFT) {
                PointerUp(kMousePointer,
                          PointerPixelFromWindow(event.button.x, event.button.y, metrics));
            }
            break;
        case SDL_FINGERDOWN:
            PointerDown(event.tfinger.fingerId,
                        PointerPixelFromFinger(event.tfinger.x, event.tfinger.y, metrics));
            break;
        case SDL_FINGERMOTION:
            PointerMove(event.tfinger.fingerId,
                        PointerPixelFromFinger(event.tfinger.x, event.tfinger.y, metrics));
            break;
        case SDL_FINGERUP:
            PointerUp(event.tfinger.fingerId,
                      PointerPixelFromFinger(event.tfinger.x, event.tfinger.y, metrics));
            break;
        case SDL_CONTROLLERDEVICEADDED:
            OpenController(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(event.cdevice.which);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    LoseFocus();
                    SetAppPaused(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    SetAppPaused(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    SetAppPaused(true);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void SdlInput::NoteDevice(const SDL_Event& event) {
    switch (event.type) {
        case SDL_FINGERDOWN:
            touchInUse_ = true;
            pointerUsed_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL copies fingers as mouse clicks too; those are touch, already noted.
            if (event.button.which != SDL_TOUCH_MOUSEID) {
                touchInUse_ = false;
                pointerUsed_ = true;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_CONTROLLERBUTTONDOWN:
            touchInUse_ = false;
            break;
        case SDL_CONTROLLERAXISMOTION:
            // A real push, not a resting stick's drift.
            if (std::abs(AxisValue(event.caxis.value)) >= 0.5f) touchInUse_ = false;
            break;
        default:
            break;
    }
}

void SdlInput::FinishFrame() {
    pressedSinceFrame_.clear();
    // Key and button releases carry no position and click nothing, so they need neither the
    // metrics nor the frame's state.
    for (const SDL_Event& release : heldTaps_) Handle(release, WindowMetrics{}, FrameState{});
    heldTaps_.clear();
}

bool SdlInput::TakePointerUse() {
    const bool used = pointerUsed_;
    pointerUsed_ = false;
    return used;
}

bool SdlInput::UpdateCapture(bool focused, bool hunting) {
    const bool was = capture_.captured();
    const bool now = capture_.Decide(hunting, focused);
    if (was && !now) {
        auto& controls = touch_controls::GetControls(runtime_);
        touch_controls::Apply(controls, {Device::Mouse, "mouse:left", 0});
        touch_controls::Apply(controls, {Device::Mouse, "mouse:right", 0});
    }
    return now;
}

void SdlInput::PointerDown(touch_controls::PointerId pointer, engine::Vector2 pixel) {
    runtime_.application().NotePlayerInput();
    presses_.erase(pointer);
    // Fingers only: the on-screen controls are not drawn for the mouse, so it must not drive
    // them unseen.
    if (pointer != kMousePointer && onScreen_.Down(runtime_, pointer, pixel)) return;
    Press press;
    if (engine::Slider* slider = engine::FindSliderAt(runtime_, pixel)) {
        slider->SetValueFromPointer(pixel);
        press.slider = slider->ref<engine::Slider>();
    } else if (engine::Button* button = engine::FindButtonAt(runtime_, pixel)) {
        press.button = button->ref<engine::Button>();
    }
    presses_[pointer] = press;
}

void SdlInput::PointerMove(touch_controls::PointerId pointer, engine::Vector2 pixel) {
    if (onScreen_.Move(pointer, pixel)) return;
    const auto found = presses_.find(pointer);
    if (found == presses_.end()) return;
    if (engine::Slider* slider = found->second.slider.Get()) slider->SetValueFromPointer(pixel);
}

void SdlInput::PointerUp(touch_controls::PointerId pointer, engine::Vector2 pixel) {
    if (onScreen_.Up(pointer)) return;
    const auto found = presses_.find(pointer);
    if (found == presses_.end()) return;
    const engine::Ref<engine::Button> pressed = found->second.button;
    presses_.erase(found);
    // A click is a press and a release on the same button, as on any screen: sliding off it
    // cancels.
    if (pressed && engine::FindButtonAt(runtime_, pixel) == pressed.Get()) {
        engine::ClickAt(runtime_, pixel);
    }
}

void SdlInput::LoseFocus() {
    // Keys and buttons released while another window has the focus never reach this one.
    touch_controls::GetControls(runtime_).ReleaseAll();
    onScreen_.ReleaseAll();
    presses_.clear();
}

void SdlInput::SetAppPaused(bool paused) {
    if (paused == appPaused_) return;
    appPaused_ = paused;
    runtime_.SetAppPaused(paused);
}

void SdlInput::OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        engine::LogWarning(std::string("Couldn't open a game controller: ") + SDL_GetError());
        return;
    }
    const SDL_JoystickID instance =
        SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (controllers_.count(instance)) {
        // Opening an open controller only adds a reference to it; one is kept.
        SDL_GameControllerClose(controller);
        return;
    }
    controllers_[instance] = controller;
    const char* name = SDL_GameControllerName(controller);
    engine::LogInfo(std::string("Game controller connected: ") + (name ? name : "unnamed"));
}

void SdlInput::CloseController(SDL_JoystickID instance) {
    const auto found = controllers_.find(instance);
    if (found == controllers_.end()) return;
    SDL_GameControllerClose(found->second);
    controllers_.erase(found);
    // Whatever the pad held must not stay held.
    touch_controls::GetControls(runtime_).ReleaseAll();
    engine::LogInfo("Game controller disconnected");
}

}  // namespace render
