#include "game/enemy_destroy.h"

namespace game {

void EnemyDestroy::OnFirstFrame() {
    runtime().Destroy(object(), kLifetimeSeconds);
}

}  // namespace game
