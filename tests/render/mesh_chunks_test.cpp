// A large mesh in patches: every triangle kept once, each patch's box around its triangles, and
// the patches a view is given leaving out none of the triangles it can see.

#include "render/mesh_chunks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/spatial/height_grid.h"

namespace {

using engine::Matrix4x4;
using engine::Vector3;
using render::ChunkTriangles;
using render::IndexRange;
using render::VisibleRanges;

using Triangle = std::array<std::uint32_t, 3>;

std::vector<Triangle> Triangles(const std::vector<std::uint32_t>& indices, std::uint32_t first,
                                std::uint32_t count) {
    std::vector<Triangle> triangles;
    for (std::uint32_t i = first; i < first + count; i += 3) {
        triangles.push_back({indices[i], indices[i + 1], indices[i + 2]});
    }
    return triangles;
}

// 120 m square of gentle hills, 60 cells each way: 7200 triangles, as a level's ground.
std::shared_ptr<const engine::Mesh> Ground() {
    engine::HeightGrid grid = engine::HeightGrid::Flat(61, 61, 2);
    for (std::size_t i = 0; i < grid.heights.size(); ++i) {
        grid.heights[i] = 3 * std::sin(static_cast<float>(i) * 0.37f);
    }
    return engine::Mesh::HeightField(grid);
}

TEST(MeshChunksTest, SmallMeshesAreDrawnWhole) {
    const auto box = engine::Mesh::Box();
    const render::ChunkedIndices chunked = ChunkTriangles(*box);
    EXPECT_TRUE(chunked.chunks.empty());
    EXPECT_EQ(chunked.indices, box->indices());
}

TEST(MeshChunksTest, PatchesHoldEveryTriangleOnceInsideTheirBoxes) {
    const auto ground = Ground();
    ASSERT_TRUE(ground);
    const render::ChunkedIndices chunked = ChunkTriangles(*ground);
    ASSERT_EQ(chunked.indices.size(), ground->indices().size());
    ASSERT_GT(chunked.chunks.size(), 16u);

    // The patches follow one another through the whole list.
    std::uint32_t next = 0;
    for (const render::MeshChunk& chunk : chunked.chunks) {
        EXPECT_EQ(chunk.firstIndex, next);
        EXPECT_GT(chunk.indexCount, 0u);
        next += chunk.indexCount;
        for (std::uint32_t i = chunk.firstIndex; i < chunk.firstIndex + chunk.indexCount; ++i) {
            EXPECT_TRUE(chunk.bounds.Contains(ground->positions()[chunked.indices[i]]));
        }
        // Patches are a part of the ground, not all of it.
        EXPECT_LT(chunk.bounds.size().x, ground->bounds().size().x / 2);
    }
    EXPECT_EQ(next, chunked.indices.size());

    // The same triangles, each wound as before; within a patch in their first order.
    std::vector<Triangle> before =
        Triangles(ground->indices(), 0, static_cast<std::uint32_t>(ground->indices().size()));
    std::vector<Triangle> after =
        Triangles(chunked.indices, 0, static_cast<std::uint32_t>(chunked.indices.size()));
    const auto placeBefore = [&](const Triangle& t) {
        return std::find(before.begin(), before.end(), t) - before.begin();
    };
    for (const render::MeshChunk& chunk : chunked.chunks) {
        const std::vector<Triangle> patch =
            Triangles(chunked.indices, chunk.firstIndex, chunk.indexCount);
        for (std::size_t i = 1; i < patch.size(); ++i) {
            EXPECT_LT(placeBefore(patch[i - 1]), placeBefore(patch[i]));
        }
    }
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
}

TEST(MeshChunksTest, AViewGetsEveryPatchItCanSeeAndNeighboursJoined) {
    const auto ground = Ground();
    ASSERT_TRUE(ground);
    const render::ChunkedIndices chunked = ChunkTriangles(*ground);
    // The ground moved 1000 m along x; the clip space a box 20 m across around (1030, 0, 40).
    const Matrix4x4 model = Matrix4x4::TRS({1000, 0, 0}, engine::Quaternion::Identity(), {1, 1, 1});
    Matrix4x4 clip;
    clip.at(0, 0) = clip.at(1, 1) = clip.at(2, 2) = 0.1f;
    clip.at(0, 3) = -103;
    clip.at(2, 3) = -4;
    std::vector<IndexRange> ranges;
    VisibleRanges(chunked.chunks, model, clip, ranges);
    ASSERT_FALSE(ranges.empty());

    std::uint32_t drawn = 0;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        drawn += ranges[i].count;
        // Joined: a range never ends where the next begins.
        if (i > 0) {
            EXPECT_LT(ranges[i - 1].first + ranges[i - 1].count, ranges[i].first);
        }
    }
    EXPECT_LT(drawn, chunked.indices.size() / 4);
    // Every triangle with a corner inside the box is among those drawn.
    const auto inRanges = [&](std::uint32_t index) {
        return std::any_of(ranges.begin(), ranges.end(), [&](const IndexRange& range) {
            return index >= range.first && index < range.first + range.count;
        });
    };
    int seen = 0;
    for (std::uint32_t i = 0; i < chunked.indices.size(); ++i) {
        const Vector3 p = model.MultiplyPoint(ground->positions()[chunked.indices[i]]);
        if (std::abs(p.x - 1030) < 10 && std::abs(p.y) < 10 && std::abs(p.z - 40) < 10) {
            ++seen;
            EXPECT_TRUE(inRanges(i)) << "corner " << i << " at " << p.x << ", " << p.z;
        }
    }
    EXPECT_GT(seen, 0);

    // A clip space holding all of it: one range, the whole list.
    Matrix4x4 everything;
    everything.at(0, 0) = everything.at(1, 1) = everything.at(2, 2) = 1e-4f;
    everything.at(0, 3) = -0.1f;
    VisibleRanges(chunked.chunks, model, everything, ranges);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].first, 0u);
    EXPECT_EQ(ranges[0].count, chunked.indices.size());
}

}  // namespace
