#pragma once
// The platform half of the desktop front-end, part one: a window with an OpenGL 3.3 core context
// current on the calling thread (SDL2 for the window, libepoxy for the GL entry points), which
// the renderer draws into. Used on the main thread only; one window per run.

#include <memory>
#include <string>

#include "engine/result.h"

struct SDL_Window;

namespace render {

struct WindowOptions {
    std::string title = "Hunt";
    int width = 1280;  // window size in screen coordinates (HiDPI drawables may be larger)
    int height = 720;
    bool fullscreen = false;  // desktop-sized borderless, so toggling it changes no video mode
};

// Sizes of the window (SDL's coordinates, in which events report positions) and of its drawable
// (GL pixels, which the engine's screen and the renderer use); they differ on HiDPI screens.
struct WindowMetrics {
    int windowWidth = 0, windowHeight = 0;
    int drawableWidth = 0, drawableHeight = 0;
};

class SdlWindow {
  public:
    // Opens the window and makes its context current. Fails, saying why, when there is no
    // display to open it on (neither DISPLAY nor WAYLAND_DISPLAY is set and no SDL video driver
    // is asked for by name, or SDL finds only a driver that shows nothing), or no OpenGL 3.3
    // core context to be had there.
    static engine::Result<std::unique_ptr<SdlWindow>> Open(const WindowOptions& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* handle() const { return window_; }
    WindowMetrics metrics() const;
    bool focused() const;

    bool fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }

    // Relative mouse mode: the cursor hides and stays put, motion arrives as deltas (looking).
    void SetPointerCaptured(bool captured);
    bool pointerCaptured() const { return pointerCaptured_; }

    // Shows the frame drawn since the last swap.
    void Swap();

  private:
    SdlWindow() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool fullscreen_ = false;
    bool pointerCaptured_ = false;
};

}  // namespace render
