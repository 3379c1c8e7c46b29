#include "app/desktop_host.h"

#if HUNT_HAS_DESKTOP

#include <memory>
#include <optional>

#include "app/autoplay_bot.h"
#include "app/run_loop.h"
#include "app/scripted_driver.h"
#include "app/session.h"
#include "content/hunt_in_play.h"
#include "content/scenes.h"
#include "engine/audio/audio_device.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "kits/menu_navigation/menu_navigation.h"
#include "render/frame_state.h"
#include "render/interface_fonts.h"
#include "render/renderer.h"
#include "render/sdl_audio.h"
#include "render/sdl_input.h"
#include "render/sdl_platform.h"
#include "render/sdl_window.h"

namespace app {

namespace {

// The window's part of each frame, wiring the front-end's two halves to the game: the events
// before the step; after it, the screens' navigation, the drawing, the pointer's capture and the
// screenshot. The game's rules that the front-end must know (whether the hunt is being played,
// where the focus is) are read here and handed over in the frame's state.
class WindowFrame final : public FrameHook {
  public:
    WindowFrame(const Options& options, const ScriptedDriver& driver, engine::Runtime& runtime,
                render::SdlWindow& window, render::Renderer& renderer)
        : options_(options),
          driver_(driver),
          runtime_(runtime),
          window_(window),
          renderer_(renderer),
          input_(runtime),
          navigation_({content::IsWayBack, std::string(content::kPauseOperation)}) {}

    void BeforeStep() override {
        // The events meet the game as it stands now, after the last frame's navigation.
        frame_.huntInPlay = content::HuntIsBeingPlayed(runtime_);
        metrics_ = render::PumpEvents(window_, input_, runtime_.application(), frame_);
    }

    bool AfterStep() override {
        frame_.huntInPlay = content::HuntIsBeingPlayed(runtime_);
        if (input_.TakePointerUse()) navigation_.HideFocus();
        navigation_.Update(runtime_, touch_controls::GetControls(runtime_), !frame_.huntInPlay);
        input_.FinishFrame();
        frame_.interface = {navigation_.shownFocus(), input_.touchInUse()};
        renderer_.Draw(runtime_, metrics_.drawableWidth, metrics_.drawableHeight, frame_.interface);
        const bool saved = SaveScreenshotWhenDue();
        window_.Swap();
        // After the step, so that a panel that opened in this frame frees the pointer at once.
        window_.SetPointerCaptured(input_.UpdateCapture(window_.focused(), frame_.huntInPlay));
        return saved;
    }

  private:
    // Once the screenshot is due, saves the frame just drawn and asks the game to quit. False
    // when it could not be saved.
    bool SaveScreenshotWhenDue() {
        if (options_.screenshot.empty() || !driver_.finished() ||
            runtime_.time().unscaledTime() < options_.screenshotAfter) {
            return true;
        }
        runtime_.application().Quit();
        const int width = metrics_.drawableWidth, height = metrics_.drawableHeight;
        const engine::Status written = render::WritePng(options_.screenshot, width, height,
                                                        renderer_.ReadPixels(width, height));
        if (!written) {
            engine::LogError(written.error());
            return false;
        }
        engine::LogInfo("Screenshot saved to " + options_.screenshot.string());
        return true;
    }

    const Options& options_;
    const ScriptedDriver& driver_;
    engine::Runtime& runtime_;
    render::SdlWindow& window_;
    render::Renderer& renderer_;
    render::SdlInput input_;
    touch_controls::MenuNavigation navigation_;
    render::FrameState frame_;
    render::WindowMetrics metrics_;
};

int Run(const Options& options, ScriptedDriver& driver, render::SdlWindow& window,
        render::Renderer& renderer) {
    // The sounds are made before the session, so that the run's clock starts with the game.
    std::shared_ptr<engine::AudioDevice> audio;
    if (auto opened = render::SdlAudioDevice::Open()) {
        audio = *opened;
    } else {
        engine::LogWarning("Playing without sound: " + opened.error());
    }
    // Without an output the silent device stands in, so sources still start and stop.
    const engine::AudioDeviceScope audioScope(audio);

    engine::RealClock clock;
    Session session(options, clock);
    engine::Runtime& runtime = session.runtime();
    engine::LogInfo("Desktop run, data in " + runtime.application().dataFolder().string());
    std::optional<AutoplayBot> bot;
    if (options.autoplay) bot.emplace(AutoplayBot::Options{options.levels, options.autoplayIdle});
    WindowFrame frame(options, driver, runtime, window, renderer);
    const RunLoop loop{.host = Host::Desktop,
                       .runtime = runtime,
                       .driver = driver,
                       .bot = bot ? &*bot : nullptr,
                       .hook = &frame};
    return loop.Run(BudgetFor(options, Host::Desktop));
}

}  // namespace

bool DesktopAvailable() {
    return true;
}

engine::Result<int> RunDesktop(const Options& options) {
    ScriptedDriver driver;
    if (const engine::Status script = driver.Parse(options.script); !script) {
        engine::LogError(script.error());
        return 2;
    }
    // Outlives everything SDL makes below.
    const render::SdlScope sdl;
    render::WindowOptions windowOptions;
    windowOptions.fullscreen = options.fullscreen;
    const auto window = render::SdlWindow::Open(windowOptions);
    if (!window) return engine::Failure{window.error()};
    // Made before the session, so that the run's clock starts with the game.
    const auto renderer = render::Renderer::Create(render::FindInterfaceFonts());
    if (!renderer) return engine::Failure{renderer.error()};
    return Run(options, driver, **window, **renderer);
}

}  // namespace app

#else  // The build without the desktop front-end.

namespace app {

bool DesktopAvailable() {
    return false;
}

engine::Result<int> RunDesktop(const Options&) {
    return engine::Failure{
        "this build has no desktop front-end (built with HUNT_DESKTOP off or without SDL2)"};
}

}  // namespace app

#endif
