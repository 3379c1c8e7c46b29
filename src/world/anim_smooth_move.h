#pragma once
// Slides an interface element along its local x axis on real time, so that it also moves while the
// game is paused or frozen behind a panel: from insialPosition at `speed` units a second, back to
// the start every `duration` seconds.

#include "platform/engine.h"

namespace Halvane::Quality {

class AnimSmoothMove : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> tfObject;
    float speed = 150;   // units per second
    float duration = 5;  // seconds per pass
    float insialPosition = 0;
    double elapsedTime = 0;
    double resetCheck = 0;  // real time at which the next pass starts

  protected:
    void OnFrame() override;
};

}  // namespace Halvane::Quality
