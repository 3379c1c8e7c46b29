#pragma once
// The "LuckyWheel" mini-game, loaded over the current screens with the game's time scale at 0:
// the player spins a wheel of coin prizes, the highlight runs round it on the unscaled clock and
// stops on the prize, and collecting pays the coins, brings the time scale back to 1 and unloads
// the mini-game's scene, handing back to the screen below.

#include <cstdint>
#include <vector>

#include "platform/engine.h"

namespace game {

class LuckyWheel : public engine::Component {
  public:
    // Scene data: the prizes round the wheel, in coins, and their labels in the same order.
    std::vector<int> prizes;
    std::vector<engine::Ref<engine::Image>> segments;
    engine::Ref<engine::Text> resultText;
    engine::Ref<engine::Object> spinButton;
    engine::Ref<engine::Object> collectButton;

    static constexpr double kSpinSeconds = 2.0;
    static constexpr double kStepSeconds = 0.08;

    // Bound to the buttons.
    void Spin();
    void Collect();

    bool spinning() const { return spinLeft_ > 0; }
    int prize() const { return prize_; }

  protected:
    void OnFrame() override;

  private:
    void Highlight(std::size_t index);

    double spinLeft_ = 0;
    double stepLeft_ = 0;
    std::size_t at_ = 0;
    std::size_t target_ = 0;
    int prize_ = 0;
    bool collected_ = false;
};

}  // namespace game
