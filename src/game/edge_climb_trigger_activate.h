#pragma once
// A trigger volume of the player rig that switches on another collider (the ledge the player may
// climb) once anything enters it.

#include "platform/engine.h"

namespace game {

class EdgeClimbTriggerActivate : public engine::Component {
  public:
    engine::Ref<engine::BoxCollider> triggerToActivate;

  protected:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
