#include "game/hit_zones.h"

namespace game {

engine::Ref<Hit_Head> Hit_Head::Instance;

namespace {

// Zones may be authored with their collider off, so that an animal is not hit before its zones
// are ready.
void EnableOwnCapsule(engine::Object& object) {
    if (auto* capsule = object.GetComponent<engine::CapsuleCollider>()) capsule->SetEnabled(true);
}

}  // namespace

void Hit_Head::OnFirstFrame() {
    EnableOwnCapsule(object());
    Instance = ref<Hit_Head>();
}

void Hit_Body::OnFirstFrame() {
    EnableOwnCapsule(object());
}

}  // namespace game
