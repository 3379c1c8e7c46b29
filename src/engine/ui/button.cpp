/*
 * Delivers a click to the button's listeners.
 */
#include "engine/ui/button.h"

#include "engine/runtime.h"

namespace engine {

bool Button::Click() {
    // Refused clicks are not noted as player input.
    if (!usable()) return false;
    runtime().application().NotePlayerInput();
    onClick_.Invoke();
    return true;
}

}  // namespace engine
