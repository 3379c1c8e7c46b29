#pragma once
// Registers its object with the scene's tag registry (world/tag_object_handler.h) under the
// object's engine tag while it is switched on. A tag changed on the object afterwards reaches the
// registry only through TagChanged; switching off removes the object under its tag of that moment.

#include <string>

#include "platform/engine.h"

namespace Halvane::Quality {

class TagObject : public engine::Component {
  public:
    void TagChanged(const std::string& newTag);

    std::string mTag;  // the tag the object was last registered under

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace Halvane::Quality
