#pragma once
// What the first-person kit's components share: finding the input fields and the player on
// their own object.

#include "platform/fps_kit.h"

namespace kits {

// The InputFields of a component on `object` (the game's input component derives from them),
// or nullptr. Looked up each frame: the input component may be added after the kit's.
inline const fps_kit::InputFields* FindInputFields(const engine::Object& object) {
    // The engine's lookup: it learns once per class of component which ones are input fields.
    return object.GetComponent<fps_kit::InputFields>();
}

// True once the player on `object` has died: its input fields then no longer change.
inline bool IsRestarting(const engine::Object& object) {
    const auto* player = object.GetComponent<fps_kit::FPSPlayer>();
    return player && player->restarting;
}

}  // namespace kits
