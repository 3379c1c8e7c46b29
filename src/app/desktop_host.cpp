#include "app/desktop_host.h"

#if HUNT_HAS_DESKTOP

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/autoplay_bot.h"
#include "app/frame_pacer.h"
#include "app/scripted_driver.h"
#include "app/session.h"
#include "app/stop_signal.h"
#include "content/hunt_in_play.h"
#include "content/scenes.h"
#include "engine/audio/audio_device.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "kits/menu_navigation/menu_navigation.h"
#include "render/renderer.h"
#include "render/sdl_audio.h"
#include "render/sdl_input.h"
#include "render/sdl_window.h"

namespace app {

namespace {

bool Set(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// The interface's fonts, from the Debian package fonts-dejavu-core or wherever else they lie.
std::filesystem::path FindFont(const char* file) {
    for (const char* folder : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF",
                               "/usr/share/fonts/dejavu", "/usr/local/share/fonts"}) {
        const std::filesystem::path path = std::filesystem::path(folder) / file;
        std::error_code error;
        if (std::filesystem::exists(path, error)) return path;
    }
    engine::LogWarning(std::string("The font ") + file + " was not found; texts will not show");
    return {};
}

int Run(const Options& options, ScriptedDriver& driver, render::SdlWindow& window) {
    // The renderer and the sounds are made first, so that the run's clock starts with the game.
    render::Renderer renderer({FindFont("DejaVuSans.ttf"), FindFont("DejaVuSans-Bold.ttf")});
    std::string audioError;
    std::shared_ptr<engine::AudioDevice> audio = render::SdlAudioDevice::Open(audioError);
    if (!audio) engine::LogWarning("Playing without sound: " + audioError);
    // Without an output the silent device stands in, so sources still start and stop.
    const engine::AudioDeviceScope audioScope(audio);

    engine::RealClock clock;
    Session session(options, clock);
    engine::Runtime& runtime = session.runtime();
    engine::LogInfo("Desktop run, data in " + runtime.application().dataFolder().string());
    render::SdlInput input(runtime);
    touch_controls::MenuNavigation navigation(
        {content::IsWayBack, std::string(content::kPauseOperation)});
    std::optional<AutoplayBot> bot;
    if (options.autoplay) bot.emplace(AutoplayBot::Options{options.levels, options.autoplayIdle});

    const double seconds = options.seconds.value_or(1e300);
    const long long frames = options.frames.value_or(-1);
    FramePacer pacer;
    int exitCode = 0;
    for (;;) {
        // Paced on the run's clock; the rate is read every frame, as the game may change it.
        const double wait =
            pacer.Delay(runtime.time().UnscaledTimeNow(), runtime.time().EffectiveFrameRate());
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));

        // Inputs are fed between frames.
        const render::WindowMetrics before = window.metrics();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) runtime.application().Quit();
            if (render::IsFullscreenToggle(event)) window.ToggleFullscreen();
            input.Handle(event, before);
        }
        // The interface lays out for the drawable as it is now, resized or not.
        const render::WindowMetrics metrics = window.metrics();
        runtime.application().SetScreenSize(metrics.drawableWidth, metrics.drawableHeight);

        runtime.Step();
        if (!driver.Update(runtime) || (bot && !bot->Update(runtime))) {
            exitCode = 1;
            break;
        }
        const bool hunting = content::HuntIsBeingPlayed(runtime);
        if (input.TakePointerUse()) navigation.HideFocus();
        navigation.Update(runtime, touch_controls::GetControls(runtime), !hunting);
        input.FinishFrame();
        renderer.Draw(runtime, metrics.drawableWidth, metrics.drawableHeight,
                      {navigation.shownFocus(), input.touchInUse()});
        // Read before the swap, which leaves the back buffer undefined.
        if (!options.screenshot.empty() && driver.finished() &&
            runtime.time().unscaledTime() >= options.screenshotAfter) {
            const auto pixels = renderer.ReadPixels(metrics.drawableWidth, metrics.drawableHeight);
            if (render::WritePng(options.screenshot, metrics.drawableWidth, metrics.drawableHeight,
                                 pixels)) {
                engine::LogInfo("Screenshot saved to " + options.screenshot.string());
            } else {
                exitCode = 1;
            }
            runtime.application().Quit();
        }
        window.Swap();
        // After the step, so that a panel that opened in this frame frees the pointer at once.
        window.SetPointerCaptured(input.UpdateCapture(window.focused(), hunting));

        if (runtime.application().quitRequested() || StopRequested()) break;
        if (frames >= 0 && runtime.time().frameCount() >= frames) break;
        // The clock sums frame times, so allow for the rounding of that sum.
        if (runtime.time().unscaledTime() >= seconds - 1e-9) break;
    }
    session.Shutdown();
    engine::LogInfo("Desktop run ended after " + std::to_string(runtime.time().frameCount()) +
                    " frames, " + std::to_string(runtime.time().unscaledTime()) + " s");
    return exitCode;
}

}  // namespace

bool DesktopAvailable() {
    return true;
}

std::optional<int> RunDesktop(const Options& options, std::string& why) {
    ScriptedDriver driver;
    std::string scriptError;
    if (!driver.Parse(options.script, scriptError)) {
        engine::LogError(scriptError);
        return 2;
    }
    // A video driver asked for by name (SDL_VIDEODRIVER=offscreen, say) needs no display.
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("SDL_VIDEODRIVER")) {
        why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return std::nullopt;
    }
    render::WindowOptions windowOptions;
    windowOptions.fullscreen = options.fullscreen;
    std::optional<int> exitCode;
    if (auto window = render::SdlWindow::Open(windowOptions, why)) {
        exitCode = Run(options, driver, *window);
    }
    // Everything SDL made is gone with the window and the audio device.
    SDL_Quit();
    return exitCode;
}

}  // namespace app

#else  // The build without the desktop front-end.

namespace app {

bool DesktopAvailable() {
    return false;
}

std::optional<int> RunDesktop(const Options&, std::string& why) {
    why = "this build has no desktop front-end (built with HUNT_DESKTOP off or without SDL2)";
    return std::nullopt;
}

}  // namespace app

#endif
