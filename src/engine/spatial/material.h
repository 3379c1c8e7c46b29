#pragma once
// How a mesh looks: data for the renderer, which owns the shading.

#include <optional>
#include <string>

#include "engine/color.h"

namespace engine {

struct Material {
    Color baseColor;                // red, green, blue, alpha from 0 to 1; alpha below 1 blends
    std::optional<Color> emissive;  // light of its own, added whatever the lighting; alpha unused
    std::string texture;            // an image in the assets, tinted by baseColor; empty for none
    friend bool operator==(const Material&, const Material&) = default;
};

}  // namespace engine
