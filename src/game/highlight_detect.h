#pragma once
// Marks a hit collider of an animal with the animal it belongs to, so that the aim check can
// highlight and kill the whole animal from whichever zone the crosshair rests on.

#include "platform/engine.h"

namespace game {

class HighlightDetect : public engine::Component {
  public:
    engine::Ref<engine::Object> rootobj;  // the animal's root object
};

}  // namespace game
