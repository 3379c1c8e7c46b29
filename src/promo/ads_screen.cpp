/*
 * Keeps the ads controller's calls for the current run and hands out copies in which an unset
 * member has a default, so that callers can invoke them untested.
 */
#include "promo/ads_screen.h"

#include "platform/engine.h"

namespace Quorvex::SelfCrossPromo {

namespace {

engine::PerRun<AdsScreen>& Installed() {
    static engine::PerRun<AdsScreen> screen;
    return screen;
}

}  // namespace

void SetAdsScreen(AdsScreen screen) {
    Installed() = std::move(screen);
}

AdsScreen CurrentAdsScreen() {
    AdsScreen screen = Installed().get();
    if (!screen.AddTempAdListener) {
        // Answers once and stores nothing, as there is no controller to report a later change.
        screen.AddTempAdListener = [](const void*, std::function<void(bool)> listener) {
            if (listener) listener(true);
        };
    }
    if (!screen.RemoveTempAdListener) screen.RemoveTempAdListener = [](const void*) {};
    if (!screen.ForcefullyHideBanner) screen.ForcefullyHideBanner = [] {};
    return screen;
}

}  // namespace Quorvex::SelfCrossPromo
