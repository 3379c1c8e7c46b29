#pragma once
// What the gun screen shows of one gun: its price and the fills of its three statistic bars. One
// sits on each gun display object; the values are scene data, never stored. The statistics are
// for show only: a kill is instant whatever gun is carried.

#include "platform/engine.h"

namespace game {

class GunStates : public engine::Component {
  public:
    int Gunprice = 0;    // coins
    float Damage = 0;    // 0.0 to 1.0: fill of the damage bar
    float Accuracy = 0;  // 0.0 to 1.0: fill of the accuracy bar
    float Firerate = 0;  // 0.0 to 1.0: fill of the fire-rate bar
};

}  // namespace game
