// Private to the renderer (its tests aside): PNG encoding in memory.
#pragma once
// PNG encoding of RGBA frames for screenshots. WritePng, the file form, is declared in
// render/renderer.h with the renderer it serves; this is the in-memory form beneath it.

#include <cstdint>
#include <vector>

namespace render {

// The PNG file bytes of `rgba` (width × height pixels, 4 bytes each, top row first); empty when
// the sizes don't match the data or the encoder fails.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace render
