#pragma once
// Draws a mesh at its object's world placement with a material. The renderer draws the enabled
// renderers of active objects; headless, nothing reads them but tests.

#include <memory>

#include "engine/component.h"
#include "engine/spatial/geometry.h"
#include "engine/spatial/material.h"
#include "engine/spatial/mesh.h"

namespace engine {

class MeshRenderer : public Component {
  public:
    std::shared_ptr<const Mesh> mesh;
    Material material;
    bool castShadows = true;

    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const Mesh> shape, Material look)
        : mesh(std::move(shape)), material(std::move(look)) {}

    // The world-aligned box around the mesh as placed now, for culling; without a mesh, an empty
    // box at the object's position.
    Bounds worldBounds() const;
};

}  // namespace engine
