/*
 * Collects the markers once, then on timed checks compares the player's position with each
 * examined marker's recorded one and switches objects whose state no longer fits. isVisible is
 * only read here; the marker sets it when it is enabled or disabled.
 */
#include "world/obj_appearance_manager.h"

namespace Halvane::Quality {

void ObjAppearanceManager::OnCreated() {
    list.clear();
    runtime().ForEachObjectOfType<RunTimeGenObj>(
        [this](RunTimeGenObj& marker) { list.push_back(marker.ref<RunTimeGenObj>()); });
}

void ObjAppearanceManager::OnFrame() {
    const double now = runtime().time().time();
    if (!(prevCheckTime < now)) return;
    prevCheckTime = now + kCheckInterval;
    Examine();
}

void ObjAppearanceManager::Examine() {
    const engine::Object* body = player.Get();
    if (!body || list.empty()) return;
    const engine::Vector3 at = body->worldPosition();
    for (loopIndex = 0; loopIndex <= processOneFrame; ++loopIndex) {
        // Wraps before use, since the increment below can leave index one past the end. A list
        // shorter than a check's count is gone round again within that check.
        if (index < 0 || index >= static_cast<int>(list.size())) index = 0;
        RunTimeGenObj* obj = list[static_cast<std::size_t>(index)].Get();
        ++index;
        // A marker destroyed with its level is passed over; its place in the list stays.
        if (!obj) continue;
        distance = engine::Distance(at, obj->currentPosition);
        if (distance < distanceFromPlayer) {
            if (!obj->isVisible) obj->object().SetActive(true);
        } else if (obj->isVisible) {
            obj->object().SetActive(false);
        }
    }
}

}  // namespace Halvane::Quality
