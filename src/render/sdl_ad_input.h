#pragma once
// The player's input while a full-screen ad covers the game: it goes to the ad, not to the game,
// as a touch on a phone does. The mouse or a finger on the close button, or a key or pad button
// that means back or confirm (Escape, Enter, Space, Backspace; B, A, Back, Start), asks the ads
// SDK to close it; the SDK closes it only once its close button shows. Letting go of a key or a
// button still reaches the game, so that nothing it held before the ad stays held.

#include <SDL_events.h>

#include "render/frame_state.h"
#include "render/sdl_window.h"

namespace render {

// Whether `event` was the ad's to take; false for every event while no full-screen ad shows.
bool TakenByAd(const SDL_Event& event, const WindowMetrics& metrics, const AdsState& ads);

}  // namespace render
