/*
 * Gates a press on usability before any listener runs.
 */
#include "engine/ui/button.h"

namespace engine {

bool Button::Click() {
    if (!usable()) return false;
    onClick_.Invoke();
    return true;
}

}  // namespace engine
