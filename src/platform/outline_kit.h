#pragma once
// The outline-highlight kit: an effect component that the renderer draws as an outline around its
// object's meshes while the component is enabled. The game switches it on for the animal under
// the crosshair. Data only: the renderer does the drawing, so there is no kit code behind it.

#include "platform/engine.h"

namespace outline_kit {

class Outline : public engine::Component {
  public:
    engine::Color color{1.0f, 0.25f, 0.1f, 1.0f};
    float width = 4.0f;  // in screen pixels
};

}  // namespace outline_kit
