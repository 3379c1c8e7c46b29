#pragma once
// A sprite drawn over the object's rectangle, tinted by its colour. A filled image shows only the
// fill amount of its sprite, from the left (horizontal) or the bottom (vertical): progress bars.

#include <string>

#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical };

class Image : public Graphic {
  public:
    std::string sprite;  // the sprite's name; empty draws a plain rectangle of the colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;

    float fillAmount() const { return fillAmount_; }
    // Clamped to [0, 1]; not a number reads as 0.
    void SetFillAmount(float amount);

  private:
    float fillAmount_ = 1;
};

}  // namespace engine
