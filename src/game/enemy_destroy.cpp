/*
 * Schedules the object's own removal once, on its first frame.
 */
#include "game/enemy_destroy.h"

namespace game {

void EnemyDestroy::OnFirstFrame() {
    runtime().DestroyAfterScaled(object(), kLifetimeSeconds);
}

}  // namespace game
