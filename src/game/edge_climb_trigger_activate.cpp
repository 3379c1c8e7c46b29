/*
 * Enables the referenced collider on each entry, whatever entered; an unset reference is ignored.
 */
#include "game/edge_climb_trigger_activate.h"

namespace game {

void EdgeClimbTriggerActivate::OnTriggerEnter(engine::Collider& /*other*/) {
    if (auto* target = triggerToActivate.Get()) target->SetEnabled(true);
}

}  // namespace game
