#pragma once
// The low-memory dialog of a screen: shows its panel when the memory advisor finds memory
// critical, and quits the app from the panel's button, through the app's quit, which saves the
// progress on the way out.
//
// While it is enabled it also asks the advisor to measure every kMeasureEvery seconds of unscaled
// time (so also while the game is frozen): the advisor has no timer of its own and the other
// callers measure only before their own memory-hungry work, so memory that runs short while the
// player stays on one screen would otherwise go unnoticed.

#include <cstdint>

#include "platform/engine.h"
#include "world/memory_advisor.h"

namespace Halvane::Quality {

class MemoryAdvisorDialog : public engine::Component {
  public:
    static constexpr double kMeasureEvery = 1.0;  // seconds, unscaled

    // The panel shown when memory becomes critical: scene data, hidden until then.
    engine::Ref<engine::Object> panel;

    // The advisor's listener.
    void MemoryStateChanged(MemoryAdvisor::MemoryState state, std::int64_t avlRam);
    // Bound to the panel's button.
    void OnOkBtnClicked();

  protected:
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    void ShowPanel(std::int64_t availableMb);
};

}  // namespace Halvane::Quality
