#include "world/anim_smooth_move.h"

namespace Halvane::Quality {

void AnimSmoothMove::OnFrame() {
    engine::RectTransform* element = tfObject.Get();
    if (!element) return;
    const engine::Time& time = runtime().time();
    // The unscaled clock is the real one: it runs at time scale 0 too.
    const double now = time.unscaledTime();
    if (resetCheck < now) {
        elapsedTime = 0;
        resetCheck = now + duration;
        element->anchoredPosition.x = insialPosition;
    }
    elapsedTime += time.unscaledFrameDelta();
    element->anchoredPosition.x = insialPosition + static_cast<float>(elapsedTime) * speed;
}

}  // namespace Halvane::Quality
