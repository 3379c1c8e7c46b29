#pragma once
// The gameplay screen. For now it shows the balance and offers the ways out: restart, home and
// next through the loading panel, and the immediate reset; the hunt itself comes later.

#include "platform/engine.h"

namespace game {

class GameManage : public engine::Component {
  public:
    engine::Ref<engine::Object> LoadingPanel;
    engine::Ref<engine::Text> TotalScore;

    // Bound to the screen's buttons.
    void restart();
    void Home();
    void NextLevel();
    void Resst();

  protected:
    void OnFirstFrame() override;
};

}  // namespace game
