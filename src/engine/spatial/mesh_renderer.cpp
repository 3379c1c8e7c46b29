/*
 * Derives the world box afresh on each call from the mesh's own box and the object's current
 * matrix, so moving the object needs no update here.
 */
#include "engine/spatial/mesh_renderer.h"

#include "engine/object.h"

namespace engine {

Bounds MeshRenderer::worldBounds() const {
    if (!mesh) {
        const Vector3 at = object().worldPosition();
        return {at, at};
    }
    return mesh->bounds().Transformed(object().localToWorldMatrix());
}

}  // namespace engine
