#pragma once
// The marker every decoration template and every generated decoration carries: whether the object
// is shown, and where it stood when it was last switched on or off. The appearance manager
// (world/obj_appearance_manager.h) measures from that recorded place, so a marker is never asked
// for its live position while it is switched off.

#include <string>

#include "platform/engine.h"

namespace Halvane::Quality {

class RunTimeGenObj : public engine::Component {
  public:
    bool isVisible = false;
    engine::Vector3 currentPosition{};
    // Matched, exactly, against the record's template name by the generator.
    std::string templateName;

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
};

}  // namespace Halvane::Quality
