#pragma once
// Triangle meshes for the renderer: positions, normals and triangle indices, with their bounds.
// Meshes are shared and immutable once built, so many renderers can draw one without copies.
//
// Triangles wind so that Cross(b − a, c − a) points the way the surface faces, the way its
// normals point. The procedural shapes are centred on the origin, y up, except HeightField, whose
// first sample is at the origin as on its terrain.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/spatial/geometry.h"

namespace engine {

struct HeightGrid;

class Mesh {
  public:
    // A mesh from given data: one normal per position and three indices per triangle, each naming
    // a position. Inconsistent data is refused with an error: nullptr.
    static std::shared_ptr<const Mesh> FromData(std::string name, std::vector<Vector3> positions,
                                                std::vector<Vector3> normals,
                                                std::vector<std::uint32_t> indices);

    // The procedural shapes: asked for again with the same numbers, each gives the mesh it gave
    // before. Counts of segments around and rings from pole to pole are raised to at least 3
    // and 2.
    static std::shared_ptr<const Mesh> Box(Vector3 size = Vector3::One());
    static std::shared_ptr<const Mesh> Sphere(float radius = 0.5f, int segments = 24,
                                              int rings = 12);
    // Along y; `height` is the whole length, round ends included.
    static std::shared_ptr<const Mesh> Capsule(float radius = 0.5f, float height = 2,
                                               int segments = 24, int rings = 12);
    // Along y, with flat ends.
    static std::shared_ptr<const Mesh> Cylinder(float radius = 0.5f, float height = 2,
                                                int segments = 24);
    // Its point up, its flat base down.
    static std::shared_ptr<const Mesh> Cone(float radius = 0.5f, float height = 1,
                                            int segments = 24);
    // In the x–z plane facing up, cut into divisions × divisions squares.
    static std::shared_ptr<const Mesh> Plane(Vector2 size = {10, 10}, int divisions = 10);
    // The surface of a height grid, on the same triangles that its TerrainCollider hits, with
    // smooth normals. nullptr, with an error, for an invalid grid.
    static std::shared_ptr<const Mesh> HeightField(const HeightGrid& grid);

    const std::string& name() const { return name_; }
    const std::vector<Vector3>& positions() const { return positions_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    std::size_t vertexCount() const { return positions_.size(); }
    std::size_t triangleCount() const { return indices_.size() / 3; }
    // Around every position, in the mesh's own space.
    const Bounds& bounds() const { return bounds_; }

  private:
    friend class MeshBuilder;
    Mesh() = default;

    std::string name_;
    std::vector<Vector3> positions_;
    std::vector<Vector3> normals_;
    std::vector<std::uint32_t> indices_;
    Bounds bounds_;
};

}  // namespace engine
