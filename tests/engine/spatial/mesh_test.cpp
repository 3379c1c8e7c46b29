// Meshes for the renderer: the procedural shapes are closed where they should be, face the way
// their normals say, have unit normals and the right bounds; height fields match their terrain.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

#include "engine/spatial/height_grid.h"
#include "engine/spatial/mesh.h"
#include "engine/spatial/mesh_renderer.h"
#include "engine/spatial/terrain_collider.h"
#include "support/engine_fixture.h"
#include "support/spatial_matchers.h"

namespace {

using engine::Bounds;
using engine::Mesh;
using engine::Vector3;
using testing_support::EngineTest;
using testing_support::Near;

// The counts in the table pin down how each shape is put together, and the loop then checks every
// triangle on its own. Sizes and indices are asserted before they are used to read positions and
// normals, so a wrong mesh ends the test instead of reading out of range.
TEST(MeshTest, ProceduralShapesAreSoundAndSized) {
    struct Case {
        const char* name;
        std::shared_ptr<const Mesh> mesh;
        std::size_t vertices, triangles;
        Bounds bounds;
        bool convexAroundOrigin;  // every face looks away from the middle
    };
    // A box has 6 × 4 = 24 vertices, as its faces share no corners. A sphere of 8 segments and 4
    // rings would have 8 × 4 × 2 = 64 triangles, but one per segment collapses at each pole, so 48
    // stay. A plane cut in 2 each way has 3 × 3 vertices and 2 × 2 × 2 triangles. The three-sided
    // cylinder is lopsided in x because its corners at 120° and 240° lie at cos 120° = −0.5 while
    // the first lies at 1.
    const Case cases[] = {
        {"box", Mesh::Box({2, 4, 6}), 24, 12, {{-1, -2, -3}, {1, 2, 3}}, true},
        // Rows of 9 from pole to pole; the poles' flattened triangles are left out.
        {"sphere", Mesh::Sphere(1, 8, 4), 5 * 9, 8 * 4 * 2 - 16, {{-1, -1, -1}, {1, 1, 1}}, true},
        // The sphere's rows with the equator doubled to let the straight part in.
        {"capsule",
         Mesh::Capsule(0.5f, 3, 8, 4),
         6 * 9,
         8 * 5 * 2 - 16,
         {{-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}},
         true},
        {"capsule rounds odd rings up",
         Mesh::Capsule(0.5f, 3, 8, 3),
         6 * 9,
         8 * 5 * 2 - 16,
         {{-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}},
         true},
        // Side rings of 9, and two caps of a middle and 9.
        {"cylinder", Mesh::Cylinder(1, 2, 8), 18 + 20, 16 + 16, {{-1, -1, -1}, {1, 1, 1}}, true},
        // Eight tips, a ring of 9 and a base cap.
        {"cone", Mesh::Cone(1, 2, 8), 8 + 9 + 10, 8 + 8, {{-1, -1, -1}, {1, 1, 1}}, true},
        {"plane", Mesh::Plane({4, 2}, 2), 9, 8, {{-2, 0, -1}, {2, 0, 1}}, false},
        // Three segments: corners at 0°, 120° and 240°.
        {"too few segments are raised",
         Mesh::Cylinder(1, 2, 1),
         8 + 10,
         6 + 6,
         {{-0.5f, -1, -0.8660254f}, {1, 1, 0.8660254f}},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.mesh, nullptr);
        const Mesh& mesh = *c.mesh;
        EXPECT_EQ(mesh.vertexCount(), c.vertices);
        EXPECT_EQ(mesh.triangleCount(), c.triangles);
        ASSERT_EQ(mesh.normals().size(), mesh.vertexCount());
        EXPECT_THAT(mesh.bounds().min, Near(c.bounds.min, 1e-5f));
        EXPECT_THAT(mesh.bounds().max, Near(c.bounds.max, 1e-5f));
        for (const Vector3 normal : mesh.normals()) EXPECT_NEAR(normal.Length(), 1, 1e-5f);
        const auto& p = mesh.positions();
        const auto& index = mesh.indices();
        for (std::size_t t = 0; t < index.size(); t += 3) {
            ASSERT_LT(std::max({index[t], index[t + 1], index[t + 2]}), mesh.vertexCount());
            const Vector3 a = p[index[t]], b = p[index[t + 1]], c2 = p[index[t + 2]];
            // The cross product is twice the triangle's area long, so it is zero when corners
            // coincide or lie on one line. Its direction depends on the order of the three
            // indices, which makes it the test of the winding below.
            const Vector3 face = Cross(b - a, c2 - a);
            ASSERT_GT(face.Length(), 0.0f) << "flat triangle " << t / 3;
            // On a round shape no single corner normal equals the face's, so the three are summed.
            // Only the sign of the product counts, and neither vector needs to be normalized.
            const Vector3 normals = mesh.normals()[index[t]] + mesh.normals()[index[t + 1]] +
                                    mesh.normals()[index[t + 2]];
            ASSERT_GT(Dot(face, normals), 0.0f) << "triangle " << t / 3 << " faces away";
            if (c.convexAroundOrigin) {
                // The middle of the triangle serves as the direction outwards from the origin. The
                // plane has to opt out: its triangles lie in y = 0 together with the origin, so
                // the product would be 0 and fail.
                ASSERT_GT(Dot(face, (a + b + c2) / 3), 0.0f) << "triangle " << t / 3 << " faces in";
            }
        }
    }
}

// Comparing the shared pointers compares identity, not contents. `first` stays held while the
// other meshes are asked for, so a new mesh cannot land on its address and pass for it.
TEST(MeshTest, AShapeAskedForAgainWithTheSameNumbersIsTheSameMesh) {
    using Make = std::function<std::shared_ptr<const Mesh>()>;
    struct Case {
        const char* name;
        Make first, again, other;  // `other` differs from `first` in one number
    };
    // Each entry is a function, so the shapes are asked for one after another inside the loop. The
    // last case needs a comparison by bytes: 0 and −0.0f are equal under ==, so a lookup using ==
    // would hand back the wrong mesh.
    const Case cases[] = {
        {"box",
         [] {
             return Mesh::Box({1, 2, 3});
         },
         [] {
             return Mesh::Box({1, 2, 3});
         },
         [] {
             return Mesh::Box({1, 2, 3.5f});
         }},
        {"sphere segments", [] { return Mesh::Sphere(1, 8, 4); },
         [] { return Mesh::Sphere(1, 8, 4); }, [] { return Mesh::Sphere(1, 9, 4); }},
        {"capsule height", [] { return Mesh::Capsule(0.5f, 3, 8, 4); },
         [] { return Mesh::Capsule(0.5f, 3, 8, 4); }, [] { return Mesh::Capsule(0.5f, 2, 8, 4); }},
        {"cylinder radius", [] { return Mesh::Cylinder(1, 2, 8); },
         [] { return Mesh::Cylinder(1, 2, 8); }, [] { return Mesh::Cylinder(2, 2, 8); }},
        {"cone", [] { return Mesh::Cone(1, 2, 8); }, [] { return Mesh::Cone(1, 2, 8); },
         [] { return Mesh::Cone(1, 2, 7); }},
        {"plane",
         [] {
             return Mesh::Plane({4, 2}, 2);
         },
         [] {
             return Mesh::Plane({4, 2}, 2);
         },
         [] {
             return Mesh::Plane({2, 4}, 2);
         }},
        // Equal as numbers, different to the bit: not taken for one another.
        {"minus zero",
         [] {
             return Mesh::Box({0, 1, 1});
         },
         [] {
             return Mesh::Box({0, 1, 1});
         },
         [] {
             return Mesh::Box({-0.0f, 1, 1});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto first = c.first();
        EXPECT_EQ(c.again(), first);
        const auto other = c.other();
        EXPECT_NE(other, first);
        // Made from its own numbers, to the bit.
        const auto& a = other->positions();
        const auto& b = first->positions();
        // The sizes are compared first because memcmp reads as many bytes as `a` holds, which
        // could run past the end of a shorter `b`. Spheres of 8 and 9 segments already differ in
        // size, while the two planes both have 9 vertices and differ only in their positions.
        EXPECT_TRUE(a.size() != b.size() ||
                    std::memcmp(a.data(), b.data(), a.size() * sizeof(Vector3)) != 0);
    }
    // Far more shapes than are kept: each is still the one asked for.
    for (int i = 1; i <= 2000; ++i) {
        const float height = static_cast<float>(i) * 0.01f;
        const auto made = Mesh::Box({1, height, 1});
        // Heights run from 0.01 to 20 in steps of 0.01, far wider than the tolerance, so a
        // neighbour's mesh would show. Near 20 adjacent floats are about 1.9e-6 apart, so there
        // the size must match exactly.
        ASSERT_NEAR(made->bounds().size().y, height, 1e-6f);
    }
    // The loop passed through a box of 1 × 2 × 1, which differs from this one only in depth, hence
    // the check of z. Whether the mesh was kept or made again is left open.
    EXPECT_EQ(Mesh::Box({1, 2, 3})->bounds().size().z, 3);
}

TEST(MeshTest, DataIsCheckedBeforeAMeshIsMade) {
    // Catches what the calls below log: one error for each of the four refusals and none for the
    // valid mesh, which is why the count at the end is 4.
    engine::LogCapture log;
    const std::vector<Vector3> three{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    const std::vector<Vector3> up(3, Vector3::Up());
    EXPECT_NE(Mesh::FromData("ok", three, up, {0, 1, 2}), nullptr);
    EXPECT_EQ(Mesh::FromData("short of normals", three, {Vector3::Up()}, {0, 1, 2}), nullptr);
    EXPECT_EQ(Mesh::FromData("half a triangle", three, up, {0, 1}), nullptr);
    EXPECT_EQ(Mesh::FromData("index beyond", three, up, {0, 1, 3}), nullptr);
    EXPECT_EQ(Mesh::HeightField(engine::HeightGrid{}), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4);
}

using HeightFieldTest = EngineTest;

// The terrain's object keeps its default placement, so mesh coordinates and world coordinates are
// the same. 4 × 3 samples make 3 × 2 cells of two triangles each, and the far corner lies at 3 ×
// 2.5 = 7.5 and 2 × 2.5 = 5.
TEST_F(HeightFieldTest, MeshIsTheSurfaceTheTerrainReports) {
    auto grid = std::make_shared<engine::HeightGrid>(engine::HeightGrid::Flat(4, 3, 2.5f));
    grid->heights = {0, 1, 3, 2, 1, 4, 2, 0, 0.5f, 0, 1, 1};
    auto& terrain = runtime().CreateObject("ground").AddComponent<engine::TerrainCollider>();
    terrain.SetGrid(grid);
    const auto mesh = Mesh::HeightField(*grid);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertexCount(), 12u);
    EXPECT_EQ(mesh->triangleCount(), 12u);
    EXPECT_THAT(mesh->bounds().max, Near({7.5f, 4, 5}));
    // Every triangle's middle lies on the terrain's surface, and faces up.
    const auto& p = mesh->positions();
    const auto& index = mesh->indices();
    for (std::size_t t = 0; t < index.size(); t += 3) {
        // The middle shows whether mesh and terrain cut a cell along the same diagonal. The first
        // cell has corners 0, 1, 1 and 4: its centre is 2 high on the diagonal from 0 to 4, but 1
        // on the other.
        const Vector3 middle = (p[index[t]] + p[index[t + 1]] + p[index[t + 2]]) / 3;
        EXPECT_NEAR(terrain.SampleHeight(middle.x, middle.z), middle.y, 1e-5f);
        EXPECT_GT(Cross(p[index[t + 1]] - p[index[t]], p[index[t + 2]] - p[index[t]]).y, 0.0f);
    }
}

TEST(MeshTest, AnEqualHeightGridGetsTheSameMeshAndAnyChangeAnother) {
    struct Case {
        const char* name;
        std::function<void(engine::HeightGrid&)> change;
        bool same;
    };
    // Swapping columns and rows keeps the same 12 numbers in the same order, so the heights alone
    // cannot tell the two grids apart; the layout has to count as well.
    const Case cases[] = {
        {"built again from the same numbers", [](engine::HeightGrid&) {}, true},
        {"one height changed", [](engine::HeightGrid& g) { g.heights[5] += 0.25f; }, false},
        {"zero made minus zero", [](engine::HeightGrid& g) { g.heights[0] = -0.0f; }, false},
        {"another cell size", [](engine::HeightGrid& g) { g.cellSize = 2; }, false},
        {"the same heights in other rows and columns",
         [](engine::HeightGrid& g) { std::swap(g.columns, g.rows); }, false},
    };
    const auto grid = [] {
        engine::HeightGrid made = engine::HeightGrid::Flat(4, 3, 2.5f);
        made.heights = {0, 1, 3, 2, 1, 4, 2, 0, 0.5f, 0, 1, 1};
        return made;
    };
    const auto first = Mesh::HeightField(grid());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::HeightGrid changed = grid();
        c.change(changed);
        const auto mesh = Mesh::HeightField(changed);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh == first, c.same);
        // Each mesh is the surface of its own grid.
        for (const Vector3 p : mesh->positions()) {
            // Turns a vertex's position back into its sample. Rounding matters because the
            // division may come out just below a whole number, and truncating would then pick the
            // neighbouring column.
            const int column = static_cast<int>(std::lround(p.x / changed.cellSize));
            const int row = static_cast<int>(std::lround(p.z / changed.cellSize));
            EXPECT_EQ(
                std::memcmp(&p.y, &changed.heights[row * changed.columns + column], sizeof(float)),
                0);
        }
    }
}

// The scale applies before the turn: the box is 2 m long in its own x, and the quarter turn about
// y lays that length along z. So the bounds reach 1 m either way in z, but only 0.5 m around x =
// 10.
TEST_F(HeightFieldTest, RendererBoundsFollowTheObject) {
    auto& object = runtime().CreateObject("rock");
    auto& renderer = object.AddComponent<engine::MeshRenderer>(Mesh::Box(), engine::Material{});
    object.transform().localPosition = {10, 0, 0};
    object.transform().localScale = {2, 1, 1};
    object.transform().localRotation = engine::Quaternion::FromEuler(0, 90, 0);
    EXPECT_THAT(renderer.worldBounds().min, Near({9.5f, -0.5f, -1}));
    EXPECT_THAT(renderer.worldBounds().max, Near({10.5f, 0.5f, 1}));
    renderer.mesh = nullptr;
    EXPECT_THAT(renderer.worldBounds().size(), Near({}));
    EXPECT_TRUE(renderer.castShadows);
}

}  // namespace
