#pragma once
// Pointer hit testing over the loaded canvases, so hosts can click and drag the interface, and
// pressing buttons by operation name and reading the texts shown, so scripts can drive and read
// screens as a player would.
//
// A pointer (screen pixels, origin lower-left, y up) hits the topmost raycast-target graphic under
// it that is active and enabled: canvases by descending sort order (equal orders: the later
// canvas on top), and within a canvas the later object in depth-first hierarchy order on top. The
// click goes to the nearest active, enabled button on that graphic's object or above it; if that
// button is not interactable, or there is none, the graphic still swallows the pointer. So a
// button needs a graphic (usually its Image) to be clickable, and a panel's image blocks what lies
// beneath it. Sub-canvases are part of their root canvas's order; nothing clips (masks are not
// modelled).

#include <string_view>
#include <vector>

#include "engine/math.h"
// Complete types, since callers go on to use what they find.
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine {

class Runtime;

// The topmost raycast-target graphic under the pixel; nullptr when none.
Graphic* FindGraphicAt(Runtime& runtime, Vector2 screenPixel);
// The button a click at the pixel would press; nullptr when none would be.
Button* FindButtonAt(Runtime& runtime, Vector2 screenPixel);
// The slider a drag at the pixel would move; nullptr when none would be.
Slider* FindSliderAt(Runtime& runtime, Vector2 screenPixel);
// Clicks what FindButtonAt finds; returns whether a click ran.
bool ClickAt(Runtime& runtime, Vector2 screenPixel);

// The topmost active, enabled, interactable button bound to `operation` (in the same order as
// the pointer sees them, then buttons outside any canvas in the order they were added), whether
// or not something covers it; nullptr when none.
Button* FindButtonByOperation(Runtime& runtime, std::string_view operation);
// The buttons bound to `operation` on active objects, as a player counts them on the screen:
// canvases in draw order (lowest sort order first), each in depth-first hierarchy order, then
// buttons outside any canvas in the order they were added. Disabled and non-interactable ones
// are listed too (a locked level is still the third level button), so that a count made while
// one of them is locked points at the same buttons as one made later.
std::vector<Button*> FindButtonsByOperation(Runtime& runtime, std::string_view operation);
// Clicks FindButtonByOperation's button. Returns false, logging nothing, when there is none, since
// drivers poll until the button appears.
bool PressOperation(Runtime& runtime, std::string_view operation);

// The texts a player sees now: enabled, with visible text (Text::HasVisibleText), on active
// objects under the active, enabled canvases, in the order they are drawn (canvases by
// ascending sort order, each in depth-first hierarchy order). A text covered by a panel on top
// still counts, as it is still drawn.
std::vector<Text*> FindShownTexts(Runtime& runtime);

}  // namespace engine
