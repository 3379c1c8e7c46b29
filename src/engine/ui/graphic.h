#pragma once
// What images and texts share: a colour, and whether the element catches the pointer. A graphic
// that is a raycast target hides whatever lies beneath it from the pointer, whether or not any
// button handles the click.

#include "engine/color.h"
#include "engine/component.h"

namespace engine {

class Graphic : public Component {
  public:
    Color color;
    bool raycastTarget = true;

  protected:
    Graphic() = default;
};

}  // namespace engine
