#pragma once
// A button. `operation` names the screen operation it is bound to ("Play", "Back"...), so that
// hosts, bots and tests can press buttons by what they do rather than by where they are.

#include <string>

#include "engine/component.h"
#include "engine/ui/listeners.h"

namespace engine {

class Button : public Component {
  public:
    bool interactable = true;
    std::string operation;

    Listeners<>& onClick() { return onClick_; }

    // Whether a click would run: active, enabled and interactable.
    bool usable() const { return interactable && IsActiveAndEnabled(); }
    // Runs the click listeners, only while the button is usable. Returns whether it did.
    bool Click();

  private:
    Listeners<> onClick_;
};

}  // namespace engine
