// Private to the renderer: GPU copies of the engine's meshes.
#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/spatial/mesh.h"
#include "render/mesh_chunks.h"

namespace render {

// One mesh in GPU buffers. Attributes: 0 position, 1 normal, 2 outline normal (the normals of
// every vertex at one place averaged, so that an outline pushed out along it has no gaps where
// flat faces meet).
struct GlMesh {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    // A large mesh's patches in its index buffer (render/mesh_chunks.h); empty: drawn whole.
    std::vector<MeshChunk> chunks;
};

// Meshes are immutable and shared, so one upload per mesh object serves every renderer that
// draws it. Entries are keyed by the mesh's identity and hold it weakly: once the last owner
// lets go, DropUnused frees the buffers (and an address reused by a new mesh isn't mistaken for
// the old one).
class GlMeshCache {
  public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The GPU copy, uploaded on first use; nullptr for a null mesh.
    const GlMesh* Get(const std::shared_ptr<const engine::Mesh>& mesh);
    void DropUnused();
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::weak_ptr<const engine::Mesh> mesh;
        GlMesh gl;
    };
    static GlMesh Upload(const engine::Mesh& mesh);
    static void Free(GlMesh& gl);

    std::unordered_map<const engine::Mesh*, Entry> entries_;
};

}  // namespace render
