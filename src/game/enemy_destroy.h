#pragma once
// Removes a short-lived object (a corpse, a drop) a while after it appears, so that a hunt does
// not pile them up.

#include "platform/engine.h"

namespace game {

class EnemyDestroy : public engine::Component {
  public:
    static constexpr double kLifetimeSeconds = 4.0;  // scaled time: a frozen world keeps them

  protected:
    void OnFirstFrame() override;
};

}  // namespace game
