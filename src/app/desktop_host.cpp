#include "app/desktop_host.h"

#if HUNT_HAS_DESKTOP

#include <memory>
#include <optional>

#include "app/autoplay_bot.h"
#include "app/run_loop.h"
#include "app/scripted_driver.h"
#include "app/session.h"
#include "app/window_frame.h"
#include "engine/audio/audio_device.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "render/ad_overlay.h"
#include "render/interface_fonts.h"
#include "render/renderer.h"
#include "render/sdl_audio.h"
#include "render/sdl_platform.h"
#include "render/sdl_window.h"
#include "sdk/backend/local_backend.h"

namespace app {

namespace {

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
    // The game's screen is the window's from the start, before anything measures it.
    Options onWindow = options;
    const render::WindowMetrics metrics = window.metrics();
    onWindow.screenWidth = metrics.drawableWidth;
    onWindow.screenHeight = metrics.drawableHeight;
    onWindow.dpi = render::WindowDotsPerInch(metrics.drawableHeight);
    Session session(onWindow, clock);
    engine::Runtime& runtime = session.runtime();
    driver.SetPushSink([&session](const std::string& message) {
        return session.backend().localMessaging().Push(message);
    });
    engine::LogInfo("Desktop run, data in " + runtime.application().dataFolder().string());
    std::optional<AutoplayBot> bot;
    if (options.autoplay) bot.emplace(AutoplayBot::Options{options.levels, options.autoplayIdle});
    WindowFrame frame(options, driver, runtime, window, renderer, &session.ads(),
                      &session.appSide());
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
