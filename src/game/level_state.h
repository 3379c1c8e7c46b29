#pragma once
// What the hunt needs of one level: how many animals it spawns and must see killed, the coins its
// completion pays, and the animal it spawns. One sits on each level template of the gameplay scene,
// in level order; the values are scene data, never stored.

#include "platform/engine.h"

namespace game {

class LevelState : public engine::Component {
  public:
    int TotalKillingAnimals = 1;  // spawned, and to be killed to complete the level
    int LevelScore = 0;           // coins paid on every completion, replays included
    engine::Template Animal;      // copied onto every spawn point the level uses
};

}  // namespace game
