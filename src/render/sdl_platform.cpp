#include "render/sdl_platform.h"

#include <SDL.h>

#include "engine/application.h"
#include "render/ad_overlay.h"
#include "render/sdl_ad_input.h"
#include "render/sdl_input.h"

namespace render {

SdlScope::~SdlScope() {
    SDL_Quit();
}

WindowMetrics PumpEvents(SdlWindow& window, SdlInput& input, engine::Application& application,
                         const FrameState& frame) {
    // Positions are read against the window the last frame was drawn in, which is where the
    // player pointed; a resize among the events shows from this frame on.
    const WindowMetrics before = window.metrics();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) application.Quit();
        if (IsFullscreenToggle(event)) window.ToggleFullscreen();
        if (TakenByAd(event, before, frame.interface.ads)) continue;
        input.Handle(event, before, frame);
    }
    const WindowMetrics metrics = window.metrics();
    application.SetScreenSize(metrics.drawableWidth, metrics.drawableHeight);
    // The window stands for a phone held in landscape, 360 dp tall, as its ads are drawn.
    application.SetDotsPerInch(WindowDotsPerInch(metrics.drawableHeight));
    return metrics;
}

}  // namespace render
