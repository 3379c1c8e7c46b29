#include "engine/spatial/mesh.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <compare>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/spatial/height_grid.h"

namespace engine {

// Collects vertices and triangles, then seals them into a shared mesh.
class MeshBuilder {
  public:
    explicit MeshBuilder(std::string name) : mesh_(new Mesh) { mesh_->name_ = std::move(name); }

    std::uint32_t Vertex(Vector3 position, Vector3 normal) {
        mesh_->positions_.push_back(position);
        mesh_->normals_.push_back(normal.Normalized());
        return static_cast<std::uint32_t>(mesh_->positions_.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        // One at a time: inserting a list goes through the general range insert, which costs
        // several times as much for three numbers.
        auto& indices = mesh_->indices_;
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    std::uint32_t next() const { return static_cast<std::uint32_t>(mesh_->positions_.size()); }
    // Rows of `perRow` vertices, each row below the one before: joins row r to row r + 1, leaving
    // out the triangles that a pole (a row of one point, as at a sphere's top) would flatten.
    enum class Ends { Open, Poles };
    void JoinRows(std::uint32_t first, int rows, int perRow, Ends ends) {
        const bool poleFirst = ends == Ends::Poles;
        const bool poleLast = ends == Ends::Poles;
        for (int r = 0; r + 1 < rows; ++r) {
            for (int s = 0; s + 1 < perRow; ++s) {
                const auto at = [&](int row, int column) {
                    return first + static_cast<std::uint32_t>(row * perRow + column);
                };
                if (!(poleLast && r + 2 == rows))
                    Triangle(at(r, s), at(r + 1, s + 1), at(r + 1, s));
                if (!(poleFirst && r == 0)) Triangle(at(r, s), at(r, s + 1), at(r + 1, s + 1));
            }
        }
    }
    // A flat disc facing up or down around `center`.
    enum class Facing { Up, Down };
    void Disc(Vector3 center, float radius, int segments, Facing facing) {
        const bool up = facing == Facing::Up;
        const Vector3 normal = up ? Vector3::Up() : -Vector3::Up();
        const std::uint32_t middle = Vertex(center, normal);
        const std::uint32_t ring = next();
        for (int s = 0; s <= segments; ++s) {
            const float angle = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            Vertex(center + Vector3{std::cos(angle), 0, std::sin(angle)} * radius, normal);
        }
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t here = ring + static_cast<std::uint32_t>(s);
            if (up) {
                Triangle(middle, here + 1, here);
            } else {
                Triangle(middle, here, here + 1);
            }
        }
    }

    std::shared_ptr<const Mesh> Finish() {
        Bounds bounds;
        if (!mesh_->positions_.empty()) bounds = {mesh_->positions_[0], mesh_->positions_[0]};
        for (const Vector3& p : mesh_->positions_) bounds.Encapsulate(p);
        mesh_->bounds_ = bounds;
        return std::shared_ptr<const Mesh>(mesh_.release());
    }

  private:
    std::unique_ptr<Mesh> mesh_;
};

namespace {

// A ring of segments + 1 vertices (the last one again at the first one's place, so that a
// texture could wrap) at height y, with normals leaning up by `lean` over the horizontal.
void Ring(MeshBuilder& builder, int segments, float radius, float y, float lean = 0) {
    for (int s = 0; s <= segments; ++s) {
        const float angle = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const Vector3 out{std::cos(angle), 0, std::sin(angle)};
        builder.Vertex(out * radius + Vector3{0, y, 0}, out + Vector3{0, lean, 0});
    }
}

// Rows of a ball from its top pole to its bottom one; rows in the upper half are raised by
// `stretch`, those in the lower half lowered by it, with the equator row doubled in between.
void Ball(MeshBuilder& builder, float radius, int segments, int rings, float stretch) {
    const std::uint32_t first = builder.next();
    int rows = 0;
    for (int r = 0; r <= rings; ++r) {
        const float polar = kPi * static_cast<float>(r) / static_cast<float>(rings);
        const bool upper = 2 * r <= rings;
        const auto addRow = [&](float lift) {
            for (int s = 0; s <= segments; ++s) {
                const float angle = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
                const Vector3 normal{std::sin(polar) * std::cos(angle), std::cos(polar),
                                     std::sin(polar) * std::sin(angle)};
                builder.Vertex(normal * radius + Vector3{0, lift, 0}, normal);
            }
            ++rows;
        };
        addRow(upper ? stretch : -stretch);
        if (stretch > 0 && 2 * r == rings) addRow(-stretch);
    }
    builder.JoinRows(first, rows, segments + 1, MeshBuilder::Ends::Poles);
}

// The procedural shapes by what they were made from. Asked for again with the same numbers (the
// parts of every animal at every level load), a shape is the mesh made before: meshes are
// immutable and meant to be shared. They are kept for later requests, a bounded number of them;
// past the bound the kept ones are let go (those in use stay with their users) and keeping
// starts over.
struct ShapeKey {
    enum class Kind { Box, Sphere, Capsule, Cylinder, Cone, Plane } kind;
    // The float arguments to the bit, so that only identical requests share.
    std::uint32_t x = 0, y = 0, z = 0;
    int count = 0, secondCount = 0;
    auto operator<=>(const ShapeKey&) const = default;
};

std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

std::shared_ptr<const Mesh> BuildHeightField(const HeightGrid& grid);

template <class Make>
std::shared_ptr<const Mesh> Shared(const ShapeKey& key, Make make) {
    constexpr std::size_t kMostKept = 512;
    static std::mutex mutex;
    static std::map<ShapeKey, std::shared_ptr<const Mesh>> kept;
    const std::lock_guard<std::mutex> lock(mutex);
    if (const auto found = kept.find(key); found != kept.end()) return found->second;
    if (kept.size() >= kMostKept) kept.clear();
    auto mesh = make();
    kept.emplace(key, mesh);
    return mesh;
}

int AtLeast(int value, int least) {
    return std::max(value, least);
}

}  // namespace

std::shared_ptr<const Mesh> Mesh::FromData(std::string name, std::vector<Vector3> positions,
                                           std::vector<Vector3> normals,
                                           std::vector<std::uint32_t> indices) {
    const bool consistent = positions.size() == normals.size() && indices.size() % 3 == 0 &&
                            std::all_of(indices.begin(), indices.end(), [&](std::uint32_t index) {
                                return index < positions.size();
                            });
    if (!consistent) {
        LogError("Mesh '" + name +
                 "' was refused: it needs one normal per position and three indices per "
                 "triangle, each naming a position");
        return nullptr;
    }
    MeshBuilder builder(std::move(name));
    for (std::size_t i = 0; i < positions.size(); ++i) builder.Vertex(positions[i], normals[i]);
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        builder.Triangle(indices[i], indices[i + 1], indices[i + 2]);
    }
    return builder.Finish();
}

std::shared_ptr<const Mesh> Mesh::Box(Vector3 size) {
    return Shared({ShapeKey::Kind::Box, Bits(size.x), Bits(size.y), Bits(size.z)}, [&] {
        MeshBuilder builder("Box");
        // Each face: its normal n and two edges u, v with Cross(u, v) = n.
        struct Face {
            Vector3 n, u, v;
        };
        const Vector3 x = Vector3::Right(), y = Vector3::Up(), z = Vector3::Forward();
        const Face faces[] = {{x, y, z}, {-x, z, y}, {y, z, x}, {-y, x, z}, {z, x, y}, {-z, y, x}};
        const Vector3 half = size * 0.5f;
        for (const Face& face : faces) {
            const std::uint32_t first = builder.next();
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& corner : corners) {
                builder.Vertex(Scale(face.n + face.u * corner[0] + face.v * corner[1], half),
                               face.n);
            }
            builder.Triangle(first, first + 1, first + 2);
            builder.Triangle(first, first + 2, first + 3);
        }
        return builder.Finish();
    });
}

std::shared_ptr<const Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    return Shared({ShapeKey::Kind::Sphere, Bits(radius), 0, 0, segments, rings}, [&] {
        MeshBuilder builder("Sphere");
        Ball(builder, radius, AtLeast(segments, 3), AtLeast(rings, 2), 0);
        return builder.Finish();
    });
}

std::shared_ptr<const Mesh> Mesh::Capsule(float radius, float height, int segments, int rings) {
    return Shared({ShapeKey::Kind::Capsule, Bits(radius), Bits(height), 0, segments, rings}, [&] {
        MeshBuilder builder("Capsule");
        // An even number of rings puts a row on the equator, where the straight part is let in.
        const int evenRings = AtLeast(rings + rings % 2, 2);
        Ball(builder, radius, AtLeast(segments, 3), evenRings,
             std::max(height * 0.5f - radius, 0.0f));
        return builder.Finish();
    });
}

std::shared_ptr<const Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    return Shared({ShapeKey::Kind::Cylinder, Bits(radius), Bits(height), 0, segments}, [&] {
        MeshBuilder builder("Cylinder");
        segments = AtLeast(segments, 3);
        const float half = height * 0.5f;
        const std::uint32_t side = builder.next();
        Ring(builder, segments, radius, half);
        Ring(builder, segments, radius, -half);
        builder.JoinRows(side, 2, segments + 1, MeshBuilder::Ends::Open);
        builder.Disc({0, half, 0}, radius, segments, MeshBuilder::Facing::Up);
        builder.Disc({0, -half, 0}, radius, segments, MeshBuilder::Facing::Down);
        return builder.Finish();
    });
}

std::shared_ptr<const Mesh> Mesh::Cone(float radius, float height, int segments) {
    return Shared({ShapeKey::Kind::Cone, Bits(radius), Bits(height), 0, segments}, [&] {
        MeshBuilder builder("Cone");
        segments = AtLeast(segments, 3);
        const float half = height * 0.5f;
        // The slanted side faces outwards by the height and upwards by the radius.
        const float lean = height != 0 ? radius / height : 0;
        // One tip vertex per segment, facing the middle of its segment, so the tip shades smoothly.
        const std::uint32_t tips = builder.next();
        for (int s = 0; s < segments; ++s) {
            const float angle =
                2 * kPi * (static_cast<float>(s) + 0.5f) / static_cast<float>(segments);
            builder.Vertex({0, half, 0}, Vector3{std::cos(angle), lean, std::sin(angle)});
        }
        const std::uint32_t ring = builder.next();
        Ring(builder, segments, radius, -half, lean);
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t here = ring + static_cast<std::uint32_t>(s);
            builder.Triangle(tips + static_cast<std::uint32_t>(s), here + 1, here);
        }
        builder.Disc({0, -half, 0}, radius, segments, MeshBuilder::Facing::Down);
        return builder.Finish();
    });
}

std::shared_ptr<const Mesh> Mesh::Plane(Vector2 size, int divisions) {
    return Shared({ShapeKey::Kind::Plane, Bits(size.x), Bits(size.y), 0, divisions}, [&] {
        MeshBuilder builder("Plane");
        divisions = AtLeast(divisions, 1);
        const int perRow = divisions + 1;
        for (int row = 0; row < perRow; ++row) {
            for (int column = 0; column < perRow; ++column) {
                const float u = static_cast<float>(column) / static_cast<float>(divisions) - 0.5f;
                const float v = static_cast<float>(row) / static_cast<float>(divisions) - 0.5f;
                builder.Vertex({u * size.x, 0, v * size.y}, Vector3::Up());
            }
        }
        // The same split of each square as a height grid's cells.
        for (int row = 0; row < divisions; ++row) {
            for (int column = 0; column < divisions; ++column) {
                const auto at = [&](int c, int r) {
                    return static_cast<std::uint32_t>(r * perRow + c);
                };
                builder.Triangle(at(column, row), at(column, row + 1), at(column + 1, row + 1));
                builder.Triangle(at(column, row), at(column + 1, row + 1), at(column + 1, row));
            }
        }
        return builder.Finish();
    });
}

std::shared_ptr<const Mesh> Mesh::HeightField(const HeightGrid& grid) {
    if (!grid.IsValid()) {
        LogError(
            "A height field mesh needs a valid height grid: at least 2 × 2 samples, a cell "
            "size above 0 and one height per sample");
        return nullptr;
    }
    // The same ground comes back at every level load, built afresh from the same numbers: the
    // last few grids are kept with their meshes, and one equal to the bit gets the same mesh.
    constexpr std::size_t kGridsKept = 4;
    static std::mutex mutex;
    static std::vector<std::pair<HeightGrid, std::shared_ptr<const Mesh>>> kept;
    const std::lock_guard<std::mutex> lock(mutex);
    for (const auto& [known, mesh] : kept) {
        if (known.columns == grid.columns && known.rows == grid.rows &&
            Bits(known.cellSize) == Bits(grid.cellSize) &&
            std::memcmp(known.heights.data(), grid.heights.data(),
                        grid.heights.size() * sizeof(float)) == 0) {
            return mesh;
        }
    }
    auto mesh = BuildHeightField(grid);
    if (kept.size() >= kGridsKept) kept.erase(kept.begin());
    kept.emplace_back(grid, mesh);
    return mesh;
}

namespace {

std::shared_ptr<const Mesh> BuildHeightField(const HeightGrid& grid) {
    MeshBuilder builder("HeightField");
    for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.columns; ++column) {
            // Slopes from the neighbours on either side (one side only at an edge).
            const int left = std::max(column - 1, 0),
                      right = std::min(column + 1, grid.columns - 1);
            const int back = std::max(row - 1, 0), front = std::min(row + 1, grid.rows - 1);
            const float slopeX = (grid.At(right, row) - grid.At(left, row)) /
                                 (static_cast<float>(right - left) * grid.cellSize);
            const float slopeZ = (grid.At(column, front) - grid.At(column, back)) /
                                 (static_cast<float>(front - back) * grid.cellSize);
            builder.Vertex({static_cast<float>(column) * grid.cellSize, grid.At(column, row),
                            static_cast<float>(row) * grid.cellSize},
                           {-slopeX, 1, -slopeZ});
        }
    }
    for (int row = 0; row + 1 < grid.rows; ++row) {
        for (int column = 0; column + 1 < grid.columns; ++column) {
            const auto at = [&](int c, int r) {
                return static_cast<std::uint32_t>(r * grid.columns + c);
            };
            // As HeightGrid::CellTriangles splits the cell.
            builder.Triangle(at(column, row), at(column, row + 1), at(column + 1, row + 1));
            builder.Triangle(at(column, row), at(column + 1, row + 1), at(column + 1, row));
        }
    }
    return builder.Finish();
}

}  // namespace

}  // namespace engine
