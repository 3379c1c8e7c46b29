/*
 * Copies the sandbox's showing creatives into the renderer's own types, field by field and in the
 * sandbox's order. The result is a snapshot that has to be taken again to follow countdowns such
 * as the seconds to closable; only its close callback still reaches the sandbox.
 */
#include "app/ads_on_screen.h"

#include <string>

#include "sdk/ads/ads_sandbox.h"

namespace app {

namespace {

std::string Written(ads_sandbox::Format format) {
    switch (format) {
        case ads_sandbox::Format::Interstitial:
            return "Interstitial";
        case ads_sandbox::Format::Rewarded:
            return "Rewarded";
        case ads_sandbox::Format::AppOpen:
            return "App open";
        case ads_sandbox::Format::Banner:
            return "Banner";
        case ads_sandbox::Format::Rectangle:
            return "Rectangle";
    }
    // Reached only by a value outside the enumeration, as each named format returns above.
    return "Ad";
}

render::AdOnScreen::Kind KindOf(ads_sandbox::Creative::Kind kind) {
    switch (kind) {
        case ads_sandbox::Creative::Kind::Banner:
            return render::AdOnScreen::Kind::Banner;
        case ads_sandbox::Creative::Kind::ConsentForm:
            return render::AdOnScreen::Kind::ConsentForm;
        // Leaves the switch for the shared return below, which also makes an unlisted kind
        // full-screen.
        case ads_sandbox::Creative::Kind::FullScreen:
            break;
    }
    return render::AdOnScreen::Kind::FullScreen;
}

}  // namespace

render::AdsState AdsOnScreen(ads_sandbox::AdsSandbox& sandbox) {
    render::AdsState state;
    for (const ads_sandbox::Creative& creative : sandbox.Showing()) {
        render::AdOnScreen ad;
        ad.kind = KindOf(creative.kind);
        ad.format = Written(creative.format);
        ad.adUnitId = creative.adUnitId;
        ad.tier = creative.tier;
        ad.closable = creative.closable;
        ad.secondsToClosable = creative.secondsToClosable;
        ad.secondsToReward = creative.secondsToReward;
        ad.anchored = creative.anchored;
        ad.position = creative.position;
        ad.x = creative.x;
        ad.y = creative.y;
        ad.widthDp = creative.widthDp;
        ad.heightDp = creative.heightDp;
        state.shown.push_back(std::move(ad));
    }
    // Captures the sandbox by reference, so calling it later acts on the sandbox's state at that
    // moment, not on this snapshot.
    state.close = [&sandbox] { sandbox.CloseByPerson(); };
    return state;
}

}  // namespace app
