#pragma once
// The level screen: one button per level, open from level 0 up to the stored "CompletedLevel"
// and locked beyond it. An open button stores its level as "SelectedLevel" and starts the hunt
// through the loading panel.
//
// Authoring: each entry of `Levels` is a level button object whose Button component is authored
// disabled and whose third child (child index 2) is a lock overlay authored visible; start
// enables the component (the object itself stays active throughout) and hides the overlay.
//
// Drivers: every level button is bound to the operation "LevelSelect". Level i is `Levels[i]`;
// equivalently, the Button components with that operation under `LevelSelectionPanel`, in
// hierarchy order, are the levels in index order. Locked buttons are disabled, so pressing the
// operation by name presses an open one: the topmost, which is the last, i.e. the highest open
// level.

#include <vector>

#include "platform/engine.h"

namespace game {

class LevelSelection : public engine::Component {
  public:
    // Index of the lock overlay among a level button's children.
    static constexpr int kLockChild = 2;

    std::vector<engine::Ref<engine::Object>> Levels;  // level buttons, in level index order
    engine::Ref<engine::Object> LoadingPanel;         // its next scene is authored: the hunt
    engine::Ref<engine::Object> LevelSelectionPanel;  // the panel with the level buttons
    engine::Ref<engine::ScrollView> LevelScroll;      // their view; may be none
    engine::Ref<engine::AudioSource> Music, Sound;
    engine::Ref<engine::Text> TotalScore;

    // Bound to the level buttons (each with its own index) and the back button.
    void LevelSelect(int num);
    void Back();

  protected:
    void OnFirstFrame() override;

  private:
    void OpenLevel(int index);
};

}  // namespace game
