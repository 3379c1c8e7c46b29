#pragma once
// What the desktop host knows of how the interface is being used, beyond the engine's model,
// for the renderer to show.

namespace engine {
class Object;
}

namespace render {

struct InterfaceState {
    // Framed, over it and its children: the control a gamepad or the keys would press.
    const engine::Object* focused = nullptr;
    // The on-screen sticks and buttons (and whatever lies under them in the hierarchy) are drawn
    // only while the player uses touch; a desktop player has the mouse, keys and pads.
    bool touchControls = true;
};

}  // namespace render
