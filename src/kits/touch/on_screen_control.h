#pragma once
// The host's side of the on-screen controls (platform/touch_controls.h): which control a new
// finger reaches, and which control each finger down holds until it lifts. Hosts hand it every
// finger (and, on the desktop, the pointer while it is not captured); a finger that reaches no
// control is the host's to use as a click.

#include <map>

#include "platform/touch_controls.h"

namespace touch_controls {

// The control a finger put down at the pixel reaches: the one on the topmost graphic under it
// (engine/ui/pointer.h) or on an object above that graphic. nullptr when there is none, also when
// something without a control, such as a panel, lies on top.
OnScreenControl* FindOnScreenControlAt(engine::Runtime& runtime, engine::Vector2 screenPixel);

class OnScreenPointers {
  public:
    // A finger goes down: the control it reaches takes it. Returns whether one did.
    bool Down(engine::Runtime& runtime, PointerId pointer, engine::Vector2 screenPixel);
    // Returns whether a control holds the finger (and so took the motion).
    bool Move(PointerId pointer, engine::Vector2 screenPixel);
    // Returns whether a control held the finger.
    bool Up(PointerId pointer);
    // Lets go of every finger (focus lost, scene change).
    void ReleaseAll();
    bool Holds(PointerId pointer) const;

  private:
    // Weak: a control can go with its scene while a finger is still down.
    std::map<PointerId, engine::Ref<OnScreenControl>> held_;
};

}  // namespace touch_controls
