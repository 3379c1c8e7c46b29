#pragma once
// The character pair: a character screen that remembers which character model was chosen, and
// the gameplay-side component that shows that model.

#include <vector>

#include "platform/engine.h"

namespace game {

class CharacterSelection : public engine::Component {
  public:
    // The character screen that started last; none until one has started in this run.
    static engine::Ref<CharacterSelection> Selectcharacter();
    // The chosen character of that screen. The screen itself is gone once the hunt loads, so the
    // choice is kept here when it starts.
    static int SelectedCharacter();
    static bool HasSelection();

    int Character = 0;  // index of the chosen character model; authored

    // Bound to the screen's button.
    void next();

  protected:
    void OnFirstFrame() override;
};

class Charactergame : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Object>> Player;  // character models, all hidden as authored

  protected:
    void OnFirstFrame() override;
};

}  // namespace game
