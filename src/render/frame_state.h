#pragma once
// What the host knows of the game each frame that the front-end needs but can't read from the
// engine's model: the game's rules decide it (content/ and the screens' navigation), and the
// front-end reads only the engine, the platform doors and the kits. The host fills it once a
// frame and hands it to the front-end's calls, as a front-end of an immediate-mode library is
// handed its events; it holds nothing beyond the frame it was filled for.

namespace engine {
class Object;
}

namespace render {

// What the interface shows beyond the engine's model, for the renderer.
struct InterfaceState {
    // Framed, over it and its children: the control a gamepad or the keys would press.
    const engine::Object* focused = nullptr;
    // The on-screen sticks and buttons (and whatever lies under them in the hierarchy) are drawn
    // only while the player uses touch; a desktop player has the mouse, keys and pads.
    bool touchControls = true;
};

struct FrameState {
    // The hunt is being played, as against a screen or panel being used: the pointer is wanted
    // for looking, and the click that follows Escape's letting go captures it again instead of
    // clicking. Filled before the frame's events, for them, and again after the step.
    bool huntInPlay = false;
    InterfaceState interface {};
};

}  // namespace render
