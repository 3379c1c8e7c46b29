#pragma once
// What the ads sandbox has on screen, in the desktop front-end's terms (render/frame_state.h):
// the host reads it once a frame and hands it over, with the person's way to close a full-screen
// ad, so that the front-end never reaches into the sandbox.

#include "render/frame_state.h"

namespace ads_sandbox {
class AdsSandbox;
}

namespace app {

// The creatives as they stand now; `close` closes the full-screen one through `sandbox`, which
// must outlive the state handed over.
render::AdsState AdsOnScreen(ads_sandbox::AdsSandbox& sandbox);

}  // namespace app
