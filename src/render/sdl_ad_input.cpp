/*
 * Sorts SDL events while a full-screen ad shows: presses that mean close call the ads' close
 * callback, and the other player input listed is swallowed. The result depends on the event's type
 * alone, not on whether the ad was asked to close. Event types not listed are left to the caller.
 */
#include "render/sdl_ad_input.h"

#include "render/ad_overlay.h"
#include "render/sdl_input.h"

namespace render {

namespace {

bool ClosesByKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE ||
           key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
}

bool ClosesByButton(Uint8 button) {
    return button == SDL_CONTROLLER_BUTTON_A || button == SDL_CONTROLLER_BUTTON_B ||
           button == SDL_CONTROLLER_BUTTON_BACK || button == SDL_CONTROLLER_BUTTON_START;
}

// The callback may be unset; the press is still taken then.
void Close(const AdsState& ads) {
    if (ads.close) ads.close();
}

}  // namespace

bool TakenByAd(const SDL_Event& event, const WindowMetrics& metrics, const AdsState& ads) {
    if (FullScreenAd(ads) == nullptr) return false;
    const engine::Rect button = CloseButtonRect(metrics.drawableWidth, metrics.drawableHeight);
    switch (event.type) {
        case SDL_KEYDOWN:
            // Key repeats are swallowed without closing, so a key held since before the ad cannot
            // dismiss it.
            if (event.key.repeat == 0 && ClosesByKey(event.key.keysym.sym)) Close(ads);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
            if (ClosesByButton(event.cbutton.button)) Close(ads);
            return true;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report a touch as a mouse press; the finger event handles it, so one
            // tap does not ask twice.
            if (event.button.which != SDL_TOUCH_MOUSEID &&
                button.Contains(PointerPixelFromWindow(event.button.x, event.button.y, metrics))) {
                Close(ads);
            }
            return true;
        case SDL_FINGERDOWN:
            if (button.Contains(
                    PointerPixelFromFinger(event.tfinger.x, event.tfinger.y, metrics))) {
                Close(ads);
            }
            return true;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERMOTION:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_TEXTINPUT:
            return true;
        default:
            return false;
    }
}

}  // namespace render
