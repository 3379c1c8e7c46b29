#include <algorithm>

#include "platform/fps_kit.h"

namespace fps_kit {

void FPSPlayer::ApplyDamage(float amount) {
    // `!(amount > 0)` also refuses a NaN, which would otherwise poison the health for good.
    if (!(amount > 0) || died_) return;
    hitPoints = std::max(0.0f, hitPoints - amount);
    if (hitPoints > 0) return;
    died_ = true;
    // Before the listeners, so that anything they start already sees the player as gone.
    restarting = true;
    engine::LogInfo("Player died");
    onDeath_.Invoke();
}

}  // namespace fps_kit
