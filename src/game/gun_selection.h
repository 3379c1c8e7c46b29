#pragma once
// The gun screen. For now it shows the balance and leads on to the level screen or back to the
// menu; browsing and buying guns come with the hunt.

#include "platform/engine.h"

namespace game {

class GunSelection : public engine::Component {
  public:
    // Index of the gun taken into the hunt; lives in memory only, 0 at start.
    static int CheckGun();
    static void SetCheckGun(int gun);

    engine::Ref<engine::Text> TotalScore;
    int counter = 0;  // gun on display

    // Bound to the screen's buttons.
    void Next();
    void Back();

  protected:
    void OnFirstFrame() override;
};

}  // namespace game
