// Private to the renderer (its tests aside): a large mesh's triangles in patches side by side,
// so that a view draws only the patches it can see. The ground is one mesh reaching far behind
// the camera and beyond the minimap's corner of it; every vertex of it would otherwise be
// transformed and every triangle clipped by the driver, on the thread that submits the frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "engine/spatial/geometry.h"
#include "engine/spatial/mesh.h"

namespace render {

// Meshes of fewer triangles are drawn whole: testing their patches would cost more than it saves.
inline constexpr std::size_t kChunkedTriangles = 2048;

// A run of whole triangles in a mesh's index list and the box around them (mesh space).
struct MeshChunk {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    engine::Bounds bounds;
};

struct ChunkedIndices {
    std::vector<std::uint32_t> indices;
    std::vector<MeshChunk> chunks;  // empty for a mesh drawn whole
};

// A large mesh's triangles sorted by the cell of a grid across the two widest sides of its
// bounds that holds their centre, in their own order within a cell; the chunks are the cells
// that hold any. A smaller mesh: its indices as they are, and no chunks.
ChunkedIndices ChunkTriangles(const engine::Mesh& mesh);

struct IndexRange {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

// The index ranges of the chunks whose bounds, placed by `model`, touch the clip space of
// `clip`, neighbours in the index list joined into one range. Replaces `out`'s contents.
void VisibleRanges(const std::vector<MeshChunk>& chunks, const engine::Matrix4x4& model,
                   const engine::Matrix4x4& clip, std::vector<IndexRange>& out);

}  // namespace render
