#pragma once
// The level screen. For now it shows the balance, starts the chosen level through its loading
// panel and goes back to the gun screen; locks and level events come with the hunt.

#include "platform/engine.h"

namespace game {

class LevelSelection : public engine::Component {
  public:
    engine::Ref<engine::Object> LoadingPanel;         // its next scene is authored: the hunt
    engine::Ref<engine::Object> LevelSelectionPanel;  // the panel with the level buttons
    engine::Ref<engine::Text> TotalScore;

    // Bound to the level buttons (with their index) and the back button.
    void LevelSelect(int num);
    void Back();

  protected:
    void OnFirstFrame() override;
};

}  // namespace game
