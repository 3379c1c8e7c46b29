/*
 * Spreads a large mesh's triangles over an 8 by 8 grid with a counting sort, then picks the parts
 * of the sorted list a view needs. ChunkTriangles counts triangles per cell, turns the counts into
 * start places and copies each triangle whole, so vertices stay untouched. Empty cells take no
 * room, so each chunk starts where the one before it ends. VisibleRanges relies on that order to
 * join neighbours into fewer ranges.
 */
#include "render/mesh_chunks.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "render/world_draw_list.h"

namespace render {

namespace {

// Cells each way: a few dozen patches keep the test cheap and the draws few.
constexpr int kCellsAcross = 8;

float Axis(engine::Vector3 v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

}  // namespace

ChunkedIndices ChunkTriangles(const engine::Mesh& mesh) {
    ChunkedIndices result;
    const std::vector<std::uint32_t>& indices = mesh.indices();
    const std::size_t triangles = indices.size() / 3;
    if (triangles < kChunkedTriangles) {
        result.indices = indices;
        return result;
    }
    const std::vector<engine::Vector3>& positions = mesh.positions();
    const engine::Bounds bounds = mesh.bounds();
    const engine::Vector3 size = bounds.size();
    // The two widest sides: the ground's across and along, whichever way it was built.
    std::array<int, 3> axes{0, 1, 2};
    std::sort(axes.begin(), axes.end(),
              [&](int a, int b) { return Axis(size, a) > Axis(size, b); });
    const auto cellOf = [&](engine::Vector3 centre, int axis) {
        const float extent = Axis(size, axis);
        // A flat side would divide by zero below; the negated test sends a NaN extent to cell 0
        // too.
        if (!(extent > 0)) return 0;
        const float at = (Axis(centre, axis) - Axis(bounds.min, axis)) / extent;
        // With an extent of 100, a centre 30 from the minimum gives 0.3 * 8 = 2.4, cell 2. A
        // centre right on the maximum gives 8, which the clamp brings back to 7.
        return std::clamp(static_cast<int>(at * kCellsAcross), 0, kCellsAcross - 1);
    };
    std::vector<std::uint32_t> cells(triangles);
    std::vector<std::uint32_t> counts(kCellsAcross * kCellsAcross, 0);
    for (std::size_t t = 0; t < triangles; ++t) {
        const engine::Vector3 centre = (positions[indices[t * 3]] + positions[indices[t * 3 + 1]] +
                                        positions[indices[t * 3 + 2]]) /
                                       3.0f;
        // Cells 2 and 5 make 2 * 8 + 5 = 21, so cells adjacent along the second axis are
        // neighbours in the list.
        cells[t] = static_cast<std::uint32_t>(cellOf(centre, axes[0]) * kCellsAcross +
                                              cellOf(centre, axes[1]));
        ++counts[cells[t]];
    }
    // Each cell's place in the sorted list, then the triangles dealt out in their own order.
    std::vector<std::uint32_t> next(counts.size(), 0);
    std::uint32_t start = 0;
    for (std::size_t cell = 0; cell < counts.size(); ++cell) {
        next[cell] = start;
        if (counts[cell] > 0) {
            MeshChunk chunk;
            chunk.firstIndex = start * 3;
            chunk.indexCount = counts[cell] * 3;
            result.chunks.push_back(chunk);
        }
        start += counts[cell];
    }
    result.indices.resize(indices.size());
    for (std::size_t t = 0; t < triangles; ++t) {
        const std::uint32_t at = next[cells[t]]++;
        std::copy_n(indices.begin() + static_cast<std::ptrdiff_t>(t * 3), 3,
                    result.indices.begin() + static_cast<std::ptrdiff_t>(at * 3));
    }
    for (MeshChunk& chunk : result.chunks) {
        // Starts from a real vertex, so that the origin is not drawn into the box. Triangles may
        // reach over their cell's edge, so the box comes from their vertices, not from the grid.
        chunk.bounds = {positions[result.indices[chunk.firstIndex]],
                        positions[result.indices[chunk.firstIndex]]};
        for (std::uint32_t i = chunk.firstIndex; i < chunk.firstIndex + chunk.indexCount; ++i) {
            chunk.bounds.Encapsulate(positions[result.indices[i]]);
        }
    }
    return result;
}

// No chunks give no ranges, just as a mesh out of view does, so the caller must tell a mesh drawn
// whole apart beforehand.
void VisibleRanges(const std::vector<MeshChunk>& chunks, const engine::Matrix4x4& model,
                   const engine::Matrix4x4& clip, std::vector<IndexRange>& out) {
    out.clear();
    for (const MeshChunk& chunk : chunks) {
        if (!TouchesClipSpace(clip, chunk.bounds.Transformed(model))) continue;
        // Chunks at 0 and 30 with 30 and 12 indices become one range of 42; a hidden chunk between
        // two visible ones starts a new range.
        if (!out.empty() && out.back().first + out.back().count == chunk.firstIndex) {
            out.back().count += chunk.indexCount;
        } else {
            out.push_back({chunk.firstIndex, chunk.indexCount});
        }
    }
}

}  // namespace render
