#pragma once
// The platform half of the desktop front-end, as the host's run loop meets it: SDL's life for the
// run, and the events between two frames. With these, the window (render/sdl_window.h), the input
// (render/sdl_input.h) and the sound (render/sdl_audio.h), the host needs no SDL of its own.

#include "render/frame_state.h"
#include "render/sdl_window.h"

namespace engine {
class Application;
}

namespace render {

class SdlInput;

// SDL for one run of the desktop game. Made before the window and the sound, and kept until after
// both are gone: its end is SDL_Quit, which lets go of whatever SDL still holds then. Made even
// when the window does not open, since a failed opening may have started part of SDL.
class SdlScope {
  public:
    SdlScope() = default;
    ~SdlScope();
    SdlScope(const SdlScope&) = delete;
    SdlScope& operator=(const SdlScope&) = delete;
};

// Between two frames, before the step: handles every pending event. Closing the window asks the
// application to quit; F11 or Alt with Enter switches the window between the full screen and not;
// while a full-screen ad shows (FrameState's ads) the player's presses go to it
// (render/sdl_ad_input.h); every other event goes to the input, its positions read against the
// window as it was before this batch. Then the engine's screen takes the drawable's size as it is
// now, so that the interface lays out for it. `frame` is how the game stands as the events come
// (FrameState::huntInPlay). Returns the window's sizes after the events: the frame is drawn at
// them.
WindowMetrics PumpEvents(SdlWindow& window, SdlInput& input, engine::Application& application,
                         const FrameState& frame);

}  // namespace render
