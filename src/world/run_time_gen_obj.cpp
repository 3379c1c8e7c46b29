/*
 * Records the marker's visibility and position at each switch, for the appearance manager to read
 * without touching the object.
 */
#include "world/run_time_gen_obj.h"

namespace Halvane::Quality {

void RunTimeGenObj::OnEnabled() {
    isVisible = true;
    currentPosition = object().worldPosition();
}

void RunTimeGenObj::OnDisabled() {
    isVisible = false;
    currentPosition = object().worldPosition();
}

void RunTimeGenObj::OnDestroyed() {
    isVisible = false;
}

}  // namespace Halvane::Quality
