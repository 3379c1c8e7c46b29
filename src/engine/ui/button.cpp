#include "engine/ui/button.h"

namespace engine {

bool Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return false;
    onClick_.Invoke();
    return true;
}

}  // namespace engine
