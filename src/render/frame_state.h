#pragma once
// What the host knows of the game each frame that the front-end needs but can't read from the
// engine's model: the game's rules decide it (content/ and the screens' navigation), and the
// front-end reads only the engine, the platform doors and the kits. The host fills it once a
// frame and hands it to the front-end's calls, as a front-end of an immediate-mode library is
// handed its events; it holds nothing beyond the frame it was filled for.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads_sdk.h"

namespace engine {
class Object;
}

namespace render {

// One creative the ads SDK has on screen, as the desktop draws it over the game.
struct AdOnScreen {
    enum class Kind {
        FullScreen,   // covers the game: format, ad unit and tier written on it
        Banner,       // a strip or a rectangle at its place
        ConsentForm,  // the consent SDK's form, over everything
    };
    Kind kind = Kind::FullScreen;
    std::string format{};  // as written on it: "Interstitial", "Banner"...
    std::string adUnitId{};
    std::string tier{};  // empty when the ad's unit names none
    // Full-screen: the close button shows; else it shows in that many seconds.
    bool closable = false;
    double secondsToClosable = 0;
    std::optional<double> secondsToReward{};  // rewarded: left to watch; 0 once earned
    // Banners: at an anchor, or with the top-left corner at (x, y); sizes in dp.
    bool anchored = true;
    ads_sdk::AdPosition position = ads_sdk::AdPosition::Top;
    int x = 0, y = 0;
    int widthDp = 0, heightDp = 0;
};

// What the ads SDK shows, and how the player closes it: the mouse on its close button, or a key
// or pad button that means "back" or "confirm". The SDK decides whether it may close yet.
struct AdsState {
    std::vector<AdOnScreen> shown{};  // drawn in this order, the last on top
    std::function<void()> close{};    // closes the full-screen ad on top; may be empty
};

// What the interface shows beyond the engine's model, for the renderer.
struct InterfaceState {
    // Framed, over it and its children: the control a gamepad or the keys would press.
    const engine::Object* focused = nullptr;
    // The on-screen sticks and buttons (and whatever lies under them in the hierarchy) are drawn
    // only while the player uses touch; a desktop player has the mouse, keys and pads.
    bool touchControls = true;
    // Over everything else.
    AdsState ads{};
    // The Android side's toast on screen now, "" for none: drawn over the game and its ads near
    // the bottom, as a phone shows one.
    std::string toast{};
};

struct FrameState {
    // The hunt is being played, as against a screen or panel being used: the pointer is wanted
    // for looking, and the click that follows Escape's letting go captures it again instead of
    // clicking. Filled before the frame's events, for them, and again after the step.
    bool huntInPlay = false;
    InterfaceState interface {};
};

}  // namespace render
