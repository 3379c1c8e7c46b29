#include "game/pickup.h"

#include <string>

namespace game {

engine::Ref<pickup> pickup::Instance;
engine::Ref<pickup> pickup::instance;

void pickup::OnFirstFrame() {
    instance = ref<pickup>();
}

void pickup::spawnitem() {
    item = runtime().random().Range(0, kDropKinds);
    // The draw is over three kinds whatever the list holds, so a short list is a content fault.
    if (item >= static_cast<int>(pickupitem.size()) || pickupitem[item].empty()) {
        engine::LogError("pickup on '" + object().name() + "' has no drop " + std::to_string(item));
        return;
    }
    pickupitem[item].Instantiate(object().scene(),
                                 object().worldPosition() + engine::Vector3{0, kDropHeight, 0},
                                 object().worldRotation());
}

}  // namespace game
