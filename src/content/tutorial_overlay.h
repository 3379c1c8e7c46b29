#pragma once
// The tutorial overlay as a screen carries it: a canvas over the screen's own, with a pointer for
// each of the shop's two requests (the buy button, the exit), each a cut-out with four darkening
// panels around it, the ripple, the text bubble and its arrow, the two skip buttons and the click
// blocker. Built hidden; the screen opens it.

#include "platform/engine.h"
#include "tutorial/tutorial_view.h"

namespace content {

// The operation of a tap on the text bubble, which moves the tutorial on; as the way back
// of the screen while it shows, it is also what a pad's B or Escape presses.
inline constexpr const char* kTutorialNextOperation = "CloseTutorial";

// The operations of the overlay's two skip buttons, hidden until a screen shows them
// (TutorialView::ToggleSkipTutorialButton, ToggleGameTutorialSkipButton): the first ends the
// screen's tutorial, the second, in the other top corner, is for a tutorial of the game itself.
inline constexpr const char* kSkipTutorialOperation = "SkipTutorial";
inline constexpr const char* kSkipGameTutorialOperation = "SkipGameTutorial";

Halvane::Tutorial::TutorialView& AddTutorialOverlay(engine::Scene& scene);

}  // namespace content
