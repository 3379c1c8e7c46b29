#pragma once
// The window's part of each frame of the desktop game (a FrameHook of the shared frame loop,
// app/run_loop.h), wiring the front-end's two halves to the game: the events before the step;
// after it, the screens' navigation, the drawing, the swap, the pointer's capture and the
// screenshot. The game's rules that the front-end must know (whether the hunt is being played,
// where the focus is) are read here and handed over in the frame's state. The desktop host runs
// the game with it, and the desktop bench measures the game's frames with it.

#include "app/options.h"
#include "app/run_loop.h"
#include "kits/menu_navigation/menu_navigation.h"
#include "render/frame_state.h"
#include "render/renderer.h"
#include "render/sdl_input.h"
#include "render/sdl_window.h"

namespace engine {
class Runtime;
}

namespace app {

class ScriptedDriver;
}  // namespace app

namespace ads_sandbox {
class AdsSandbox;
}
namespace desktop_android {
class AppSide;
}

namespace app {

class WindowFrame final : public FrameHook {
  public:
    // `options` says whether and when to save a screenshot; `driver` whether the script that
    // must come first has finished; `ads`, when given, what the ads SDK shows over the game;
    // `appSide`, when given, the Android side's toasts.
    WindowFrame(const Options& options, const ScriptedDriver& driver, engine::Runtime& runtime,
                render::SdlWindow& window, render::Renderer& renderer,
                ads_sandbox::AdsSandbox* ads = nullptr,
                desktop_android::AppSide* appSide = nullptr);

    void BeforeStep() override;
    bool AfterStep() override;

  private:
    // What the ads SDK shows now, and whether the hunt is being played beneath it.
    render::AdsState Ads() const;
    bool HuntInPlay(const render::AdsState& ads) const;
    // Once the screenshot is due, saves the frame just drawn and asks the game to quit. False
    // when it could not be saved.
    bool SaveScreenshotWhenDue();

    const Options& options_;
    const ScriptedDriver& driver_;
    engine::Runtime& runtime_;
    render::SdlWindow& window_;
    render::Renderer& renderer_;
    ads_sandbox::AdsSandbox* ads_;
    desktop_android::AppSide* appSide_;
    render::SdlInput input_;
    touch_controls::MenuNavigation navigation_;
    render::FrameState frame_;
    render::WindowMetrics metrics_;
};

}  // namespace app
