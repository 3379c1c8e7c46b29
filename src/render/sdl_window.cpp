#include "render/sdl_window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/log.h"

namespace render {

namespace {

std::string SdlError(const std::string& what) {
    return what + ": " + SDL_GetError();
}

bool Set(const char* variable) {
    const char* value = SDL_getenv(variable);
    return value && *value;
}

}  // namespace

engine::Result<std::unique_ptr<SdlWindow>> SdlWindow::Open(const WindowOptions& options) {
    // A video driver asked for by name (SDL_VIDEODRIVER=offscreen, say) needs no display.
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("SDL_VIDEODRIVER")) {
        return engine::Failure{"neither DISPLAY nor WAYLAND_DISPLAY is set"};
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        return engine::Failure{SdlError("no video")};
    }
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    // When no display answers, SDL falls back to drivers that show nothing; only a driver asked
    // for by name (SDL_VIDEODRIVER) may be one of those.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string driverName = driver ? driver : "";
    if ((driverName == "offscreen" || driverName == "dummy") && !Set("SDL_VIDEODRIVER")) {
        return engine::Failure{"SDL found only its " + driverName +
                               " video driver, which shows nothing"};
    }
    // Depth and stencil as the renderer's own buffers have them, so that it draws straight
    // into the window; without them (a driver that has none to give) it draws offscreen and
    // copies the frame here. Never multisampled: the renderer's frames aren't.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    for (const int depth : {24, 0}) {
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, depth ? 8 : 0);
        window->window_ =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
        if (window->window_) break;
    }
    if (!window->window_) return engine::Failure{SdlError("no window")};
    window->fullscreen_ = options.fullscreen;
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_) return engine::Failure{SdlError("no OpenGL 3.3 core context")};
    if (epoxy_gl_version() < 33) return engine::Failure{"the OpenGL context is older than 3.3"};
    // The host paces frames to the engine's target frame rate itself; waiting for the display's
    // refresh on top of that would halve the rate whenever the two beat against each other.
    SDL_GL_SetSwapInterval(0);
    return window;
}

SdlWindow::~SdlWindow() {
    if (pointerCaptured_) SDL_SetRelativeMouseMode(SDL_FALSE);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

WindowMetrics SdlWindow::metrics() const {
    WindowMetrics metrics;
    SDL_GetWindowSize(window_, &metrics.windowWidth, &metrics.windowHeight);
    SDL_GL_GetDrawableSize(window_, &metrics.drawableWidth, &metrics.drawableHeight);
    return metrics;
}

bool SdlWindow::focused() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void SdlWindow::SetFullscreen(bool fullscreen) {
    if (fullscreen == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine::LogWarning(SdlError("Couldn't change the fullscreen mode"));
        return;
    }
    fullscreen_ = fullscreen;
}

void SdlWindow::SetPointerCaptured(bool captured) {
    if (captured == pointerCaptured_) return;
    if (SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE) != 0) {
        // Motion still arrives with its deltas, so looking works, only with a visible cursor;
        // the state is kept so that this is reported once and not every frame.
        engine::LogWarning(SdlError("Couldn't capture the pointer"));
    }
    engine::LogInfo(captured ? "Pointer captured for looking" : "Pointer released");
    pointerCaptured_ = captured;
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace render
