#pragma once
// A colour with red, green, blue and alpha from 0 to 1, as the renderer blends it.

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color, Color) = default;
};

}  // namespace engine
