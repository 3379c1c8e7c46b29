#pragma once
// The text-rendering kit: text labels placed on screens (and, later, in the world), drawn by the
// renderer with the kit's font. A label is an interface text with the kit's font and outline
// settings. Data only: layout and drawing are the engine's text and the renderer's.

#include "platform/engine.h"

namespace text_kit {

class TextLabel : public engine::Text {
  public:
    float outlineWidth = 0;  // in font units; 0 draws no outline
    engine::Color outlineColor{0, 0, 0, 1};
};

}  // namespace text_kit
