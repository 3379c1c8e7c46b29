#pragma once
// The gun screen's first-visit tutorial: on the first visit it points at the buy button (or, for
// a gun already owned, at the Next button in its place), then at the exit, and remembers in the
// preference "GunTutorialShown" that it was shown, so later visits go without it. A tap on the
// text bubble or on the control pointed at moves it on; a tap at the exit step closes it, and the
// overlay's SKIP TUTORIAL button, shown while it runs, ends it at once.

#include <string>

#include "platform/engine.h"
#include "tutorial/tutorial_view.h"

namespace game {

inline constexpr const char* kGunTutorialShownKey = "GunTutorialShown";

class GunSelectionTutorial : public engine::Component {
  public:
    engine::Ref<Halvane::Tutorial::TutorialView> view;
    engine::Ref<engine::Object> buyButton, nextButton, exitButton;
    static constexpr int kDone = 3;
    // Where the tutorial stands: 0 not started (or not shown), 1 at the buy button, 2 at the
    // exit, kDone done.
    int step = 0;

    // Moves on to the next step; closes the overlay after the last.
    void Advance();
    // Ends the tutorial at once: the overlay's skip button, shown while it runs.
    void Skip();

  protected:
    void OnFirstFrame() override;

  private:
    void PointAt(engine::Object* target, Halvane::Tutorial::TutorialPointerType type,
                 const std::string& text);
};

}  // namespace game
