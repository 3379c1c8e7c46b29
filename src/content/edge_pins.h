#pragma once
// Elements kept at their distance from the top or the bottom edge of their parent instead of from
// its centre, where they sit in the reference layout. A screen whose panel the top banner pushes
// down (its top edge moves, its bottom stays) pins its title to the top, so that the title moves
// by the banner's whole height, and its bottom row to the bottom, so that it stays on screen.

#include "platform/engine.h"

namespace content {

void PinToTop(engine::Object& element);
void PinToBottom(engine::Object& element);

}  // namespace content
