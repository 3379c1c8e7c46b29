#pragma once
// Drops one of three pickups where a killed animal stood.

#include <vector>

#include "platform/engine.h"

namespace game {

class pickup : public engine::Component {
  public:
    static engine::Ref<pickup> Instance;  // never set; kept for scene data that names it
    static engine::Ref<pickup> instance;  // the spawner that started last

    std::vector<engine::Template> pickupitem;  // the three drop templates
    int item = 0;                              // index of the last drop

    // A uniform draw of one of the three drops, made 0.5 above this object with its rotation.
    void spawnitem();

    static constexpr int kDropKinds = 3;
    static constexpr float kDropHeight = 0.5f;

  protected:
    void OnFirstFrame() override;
};

}  // namespace game
