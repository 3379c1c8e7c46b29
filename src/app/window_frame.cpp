// Built with the desktop front-end only: without it there is no window to frame.
#if HUNT_HAS_DESKTOP

#include "app/window_frame.h"

#include <string>
#include <utility>

#include "app/ads_on_screen.h"
#include "app/scripted_driver.h"
#include "content/hunt_in_play.h"
#include "content/scenes.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "render/ad_overlay.h"
#include "render/sdl_platform.h"
#include "sdk/android/app_side.h"

namespace app {

WindowFrame::WindowFrame(const Options& options, const ScriptedDriver& driver,
                         engine::Runtime& runtime, render::SdlWindow& window,
                         render::Renderer& renderer, ads_sandbox::AdsSandbox* ads,
                         desktop_android::AppSide* appSide)
    : options_(options),
      driver_(driver),
      runtime_(runtime),
      window_(window),
      renderer_(renderer),
      ads_(ads),
      appSide_(appSide),
      input_(runtime),
      navigation_({content::IsWayBack, std::string(content::kPauseOperation)}) {}

render::AdsState WindowFrame::Ads() const {
    return ads_ != nullptr ? AdsOnScreen(*ads_) : render::AdsState{};
}

bool WindowFrame::HuntInPlay(const render::AdsState& ads) const {
    // A full-screen ad covers the hunt: the pointer is the player's, for its close button.
    return content::HuntIsBeingPlayed(runtime_) && render::FullScreenAd(ads) == nullptr;
}

void WindowFrame::BeforeStep() {
    // The events meet the game as it stands now, after the last frame's navigation.
    frame_.interface.ads = Ads();
    frame_.huntInPlay = HuntInPlay(frame_.interface.ads);
    metrics_ = render::PumpEvents(window_, input_, runtime_.application(), frame_);
}

bool WindowFrame::AfterStep() {
    render::AdsState ads = Ads();
    frame_.huntInPlay = HuntInPlay(ads);
    if (input_.TakePointerUse()) navigation_.HideFocus();
    navigation_.Update(runtime_, touch_controls::GetControls(runtime_), !frame_.huntInPlay);
    input_.FinishFrame();
    frame_.interface = {navigation_.shownFocus(), input_.touchInUse(), std::move(ads),
                        appSide_ != nullptr ? appSide_->ToastShown() : std::string()};
    renderer_.Draw(runtime_, metrics_.drawableWidth, metrics_.drawableHeight, frame_.interface);
    const bool saved = SaveScreenshotWhenDue();
    window_.Swap();
    // After the step, so that a panel that opened in this frame frees the pointer at once.
    window_.SetPointerCaptured(input_.UpdateCapture(window_.focused(), frame_.huntInPlay));
    return saved;
}

bool WindowFrame::SaveScreenshotWhenDue() {
    if (options_.screenshot.empty() || !driver_.finished() ||
        runtime_.time().unscaledTime() < options_.screenshotAfter) {
        return true;
    }
    runtime_.application().Quit();
    const int width = metrics_.drawableWidth, height = metrics_.drawableHeight;
    const engine::Status written =
        render::WritePng(options_.screenshot, width, height, renderer_.ReadPixels(width, height));
    if (!written) {
        engine::LogError(written.error());
        return false;
    }
    engine::LogInfo("Screenshot saved to " + options_.screenshot.string());
    return true;
}

}  // namespace app

#endif  // HUNT_HAS_DESKTOP
