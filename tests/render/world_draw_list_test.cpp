// The world as draw items: views in camera depth order with their viewport rectangles, frustum
// culling, transparent items far to near, outlines reaching an object's meshes, and the winding
// the GL pass relies on, without a display.

#include "render/world_draw_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/spatial/camera.h"
#include "engine/spatial/mesh.h"
#include "engine/spatial/mesh_renderer.h"
#include "platform/outline_kit.h"
#include "support/engine_fixture.h"

namespace {

using engine::Camera;
using engine::MeshRenderer;
using engine::Quaternion;
using engine::Vector3;
using render::WorldDrawList;

// A 1280 × 720 screen with a camera at the origin looking along +z.
class WorldDrawListTest : public testing_support::EngineTest {
  protected:
    // The base fixture is built before the members, so runtime() is ready when camera_ is
    // initialised from it. A test that adds no other camera can therefore take views().at(0) as
    // this one.
    WorldDrawListTest() : camera_(runtime().CreateObject("Eye").AddComponent<Camera>()) {
        runtime().application().SetScreenSize(1280, 720);
    }

    // Boxes made here share the one mesh in box_, so they can fall into one draw group, while each
    // has its own object and material. The default colour is opaque; an alpha of 0.5 puts the item
    // in the transparent list instead.
    MeshRenderer& AddBox(const char* name, Vector3 at, engine::Color color = {1, 1, 1, 1}) {
        engine::Object& object = runtime().CreateObject(name);
        object.transform().localPosition = at;
        return object.AddComponent<MeshRenderer>(box_, engine::Material{color, {}, {}});
    }
    // The names of the items `indices` picks, in order.
    std::vector<std::string> Names(const std::vector<std::uint32_t>& indices) {
        // An item is matched by the address of its renderer's mesh member, not by the mesh it
        // points to, so boxes that share box_ still get their own names. The renderers must be the
        // ones Build saw. An index without a match adds no name, which makes the result shorter
        // and the comparison fail.
        std::vector<std::string> names;
        for (const std::uint32_t index : indices) {
            const auto* mesh = list_.items()[index].mesh;
            for (const MeshRenderer* renderer : runtime().FindObjectsOfType<MeshRenderer>()) {
                if (&renderer->mesh == mesh) names.push_back(renderer->object().name());
            }
        }
        return names;
    }

    Camera& camera_;
    std::shared_ptr<const engine::Mesh> box_ = engine::Mesh::Box();
    WorldDrawList list_;
};

TEST_F(WorldDrawListTest, ViewsFollowCameraDepthWithTheirViewportRectangles) {
    Camera& map = runtime().CreateObject("Map").AddComponent<Camera>();
    // On 1280 × 720 this gives x = 0.8 × 1280 = 1024 and y = 0.64 × 720 = 460.8, which becomes
    // 461, so edges round to the nearest pixel instead of being cut off. Width and height are both
    // 230.4 before rounding and come out as 230.
    map.viewport = {{0.8f, 0.64f}, {0.18f, 0.32f}};
    map.depth = 1;
    Camera& under = runtime().CreateObject("Under").AddComponent<Camera>();
    under.depth = -1;
    runtime().CreateObject("Off").AddComponent<Camera>().SetEnabled(false);
    Camera& outside = runtime().CreateObject("Outside").AddComponent<Camera>();
    outside.viewport = {{1.2f, 0}, {0.5f, 1}};  // wholly off the screen: nothing to draw
    outside.depth = 2;

    list_.Build(runtime(), 1280, 720);
    const auto& views = list_.views();
    // Of the five cameras, the disabled one and the one off the screen give no view. The assertion
    // ends the test here on a wrong count, before views[2] is read.
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(views[0].width, 1280);  // "Under", then the main view, then the map
    EXPECT_EQ(views[1].width, 1280);
    EXPECT_EQ(views[2].x, 1024);
    EXPECT_EQ(views[2].y, 461);
    EXPECT_EQ(views[2].width, 230);
    // The ratio of these two entries is width over height for a perspective projection. The map is
    // 230 by 230, so it is 1; the screen's proportions would give about 1.78.
    EXPECT_EQ(views[2].height, 230);
    // The map's projection has the map's own proportions, not the screen's.
    EXPECT_NEAR(views[2].projection.at(1, 1) / views[2].projection.at(0, 0), 1, 1e-4f);
}

TEST(ViewportPixelsTest, FractionsBecomePixelsClampedToTheScreen) {
    struct Case {
        engine::Rect viewport;
        int x, y, width, height;
    };
    // Clamping works on the edges, not on the size alone. A viewport from -0.5 to 0.5 keeps its
    // visible half, 0 to 400 of 800 pixels, and one from 0.75 to 1.25 ends at the screen's edge,
    // 200 pixels wide. A negative width becomes 0 while the height is still worked out, 0.1 × 600
    // = 60.
    const Case cases[] = {
        {{{0, 0}, {1, 1}}, 0, 0, 800, 600},
        {{{0.5f, 0.5f}, {0.5f, 0.5f}}, 400, 300, 400, 300},
        {{{-0.5f, 0}, {1, 1}}, 0, 0, 400, 600},
        {{{0.75f, 0.75f}, {0.5f, 0.5f}}, 600, 450, 200, 150},
        {{{0.5f, 0.5f}, {-0.2f, 0.1f}}, 400, 300, 0, 60},
    };
    for (const Case& c : cases) {
        // No case expects -1, so an output that ViewportPixels leaves unwritten shows up as a
        // failure.
        int x = -1, y = -1, width = -1, height = -1;
        render::ViewportPixels(c.viewport, 800, 600, x, y, width, height);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

// Two stages are told apart here. Build leaves out four of the nine boxes, the disabled, meshless,
// inactive and flattened ones, whatever the view. Cull then drops the three that lie behind, far
// to the left and past the far plane, which leaves two.
TEST_F(WorldDrawListTest, OnlyItemsInTheViewAreDrawn) {
    AddBox("Ahead", {0, 0, 10});
    AddBox("Behind", {0, 0, -10});
    AddBox("FarLeft", {-100, 0, 10});
    AddBox("BeyondFarClip", {0, 0, 2000});
    AddBox("Edge", {0, 0, 0.5f});  // reaching the near plane
    AddBox("Disabled", {0, 0, 10}).SetEnabled(false);
    AddBox("NoMesh", {0, 0, 10}).mesh = nullptr;
    auto& inactive = AddBox("Inactive", {0, 0, 10});
    inactive.object().SetActive(false);
    auto& flat = AddBox("Flattened", {0, 0, 10});
    // A zero scale on one axis makes the model matrix singular, so there is no inverse from which
    // to derive a normal matrix.
    flat.object().transform().localScale = {1, 0, 1};

    list_.Build(runtime(), 1280, 720);
    EXPECT_EQ(list_.items().size(), 5u);
    list_.Cull(list_.views().at(0));
    EXPECT_EQ(Names(list_.opaque()), (std::vector<std::string>{"Ahead", "Edge"}));
    EXPECT_TRUE(list_.transparent().empty());
}

TEST_F(WorldDrawListTest, TransparentItemsAreDrawnFarthestFirst) {
    // The boxes are added in an order that is neither near to far nor far to near, so keeping
    // insertion order would not pass. The solid box at 30 lies between two transparent ones in
    // depth, yet it belongs to the opaque list and takes no part in their sorting.
    AddBox("Near", {0, 0, 5}, {1, 1, 1, 0.5f});
    AddBox("Far", {0, 0, 50}, {1, 1, 1, 0.5f});
    AddBox("Middle", {1, 0, 20}, {1, 1, 1, 0.5f});
    AddBox("Solid", {0, 0, 30});

    list_.Build(runtime(), 1280, 720);
    list_.Cull(list_.views().at(0));
    EXPECT_EQ(Names(list_.transparent()), (std::vector<std::string>{"Far", "Middle", "Near"}));
    EXPECT_EQ(Names(list_.opaque()), (std::vector<std::string>{"Solid"}));
}

TEST_F(WorldDrawListTest, BroadSurfacesAreDrawnAfterWhatStandsOnThem) {
    // Added first and sharing the others' mesh, the ground would otherwise lead its group.
    AddBox("Ground", {0, -1, 0}).object().transform().localScale = {200, 1, 200};
    AddBox("Rock", {0, 0, 10});
    engine::Object& tree = runtime().CreateObject("Tree");
    tree.transform().localPosition = {2, 0, 10};
    // The tree has a mesh instance of its own, unlike the ground and the rock, so the ground has
    // to come after items of another mesh as well as its own group. The order of rock and tree is
    // left open.
    tree.AddComponent<MeshRenderer>(engine::Mesh::Box(), engine::Material{});

    list_.Build(runtime(), 1280, 720);
    list_.Cull(list_.views().at(0));
    const std::vector<std::string> order = Names(list_.opaque());
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order.back(), "Ground");
}

TEST_F(WorldDrawListTest, AnEnabledOutlineReachesEveryMeshBeneathItsObject) {
    engine::Object& animal = runtime().CreateObject("Animal");
    animal.transform().localPosition = {0, 0, 10};
    // The outline sits on a parent that has no renderer; the meshes are on its children. The
    // bystander shares their mesh but not their parent, so an outline spread by mesh instead of by
    // hierarchy would wrongly reach it.
    auto& outline = animal.AddComponent<outline_kit::Outline>();
    outline.color = {0, 1, 0, 1};
    outline.width = 3;
    for (const char* name : {"Body", "Head"}) {
        animal.CreateChild(name).AddComponent<MeshRenderer>(box_, engine::Material{});
    }
    AddBox("Bystander", {2, 0, 10});

    list_.Build(runtime(), 1280, 720);
    list_.Cull(list_.views().at(0));
    EXPECT_EQ(Names(list_.outlined()), (std::vector<std::string>{"Body", "Head"}));
    for (const std::uint32_t index : list_.outlined()) {
        EXPECT_FLOAT_EQ(list_.items()[index].outlineWidth, 3);
        EXPECT_FLOAT_EQ(list_.items()[index].outlineColor.g, 1);
    }

    // After a new Build and Cull the outlined list is empty, so entries from the previous pass
    // must not be carried over.
    outline.SetEnabled(false);
    list_.Build(runtime(), 1280, 720);
    list_.Cull(list_.views().at(0));
    EXPECT_TRUE(list_.outlined().empty());
}

TEST_F(WorldDrawListTest, PlacementsGiveMatricesForPositionsAndNormals) {
    auto& stretched = AddBox("Stretched", {0, 0, 10});
    stretched.object().transform().localScale = {2, 1, 1};
    stretched.object().transform().localRotation = Quaternion::FromEuler(0, 30, 0);
    auto& mirrored = AddBox("Mirrored", {0, 0, 10});
    // One negative axis gives the matrix a negative determinant and reverses the winding of its
    // triangles, which is what the mirrored flag reports.
    mirrored.object().transform().localScale = {-1, 1, 1};

    list_.Build(runtime(), 1280, 720);
    ASSERT_EQ(list_.items().size(), 2u);
    const render::WorldItem& item = list_.items()[0];
    EXPECT_FALSE(item.mirrored);
    EXPECT_TRUE(list_.items()[1].mirrored);
    // A normal stays perpendicular to the surface under uneven scaling: a face's tangent and
    // its transformed normal stay at right angles.
    const Vector3 normal = Vector3{1, 1, 0}.Normalized();
    const Vector3 tangent{1, -1, 0};
    // The nine values are stored by column, so the x row is n[0], n[3], n[6]. With x doubled, the
    // tangent (1, -1, 0) becomes (2, -1, 0). Scaling the normal the same way gives (2, 1, 0) and a
    // dot product of 3, whereas the inverse transpose gives (0.5, 1, 0) and 0. The rotation turns
    // both vectors alike and leaves the product unchanged.
    const float* n = item.normalMatrix;
    const Vector3 turnedNormal{n[0] * normal.x + n[3] * normal.y + n[6] * normal.z,
                               n[1] * normal.x + n[4] * normal.y + n[7] * normal.z,
                               n[2] * normal.x + n[5] * normal.y + n[8] * normal.z};
    const Vector3 turnedTangent = item.model.MultiplyVector(tangent);
    EXPECT_NEAR(engine::Dot(turnedNormal, turnedTangent), 0, 1e-5f);
    // The world bounds hold the stretched box.
    EXPECT_GT(item.bounds.size().x, 1.9f);
}

TEST_F(WorldDrawListTest, TheShadowMapCoversTheGroundAheadAndListsItsCasters) {
    camera_.object().SetTag(Camera::kMainTag);
    AddBox("Near", {0, 0, 10});
    AddBox("Behind", {0, 0, -20});  // still within the map: shadows reach into the view
    AddBox("FarAway", {500, 0, 500});
    AddBox("NoShadow", {3, 0, 10}).castShadows = false;
    AddBox("Glass", {-3, 0, 10}, {1, 1, 1, 0.5f});
    AddBox("Ground", {0, 0, 0}).object().transform().localScale = {200, 1, 200};
    const Vector3 towardSun = Vector3{0.45f, 0.75f, -0.5f}.Normalized();

    list_.Build(runtime(), 1280, 720);
    list_.PlanShadow(towardSun, 60, 150, 1024);
    const render::ShadowView& shadow = list_.shadow();
    ASSERT_TRUE(shadow.active);
    // The map spans 120 units, twice the 60 passed in, over 1024 texels, or about 0.117 units per
    // texel.
    EXPECT_FLOAT_EQ(shadow.texelSize, 120.0f / 1024);
    // Four boxes are left out: one is too distant, one has castShadows off, one is transparent,
    // and the broad ground is not listed although its castShadows setting is the same as that of
    // the boxes that are.
    EXPECT_EQ(Names(list_.casters()), (std::vector<std::string>{"Near", "Behind"}));

    // Along a sun ray the map position stays and the depth falls towards the sun.
    const Vector3 ground{4, 0, 12};
    const Vector3 onMap = shadow.worldToMap.MultiplyPoint(ground);
    const Vector3 sunward = shadow.worldToMap.MultiplyPoint(ground + towardSun * 20);
    EXPECT_NEAR(sunward.x, onMap.x, 1e-5f);
    EXPECT_NEAR(sunward.y, onMap.y, 1e-5f);
    EXPECT_LT(sunward.z, onMap.z);
    EXPECT_LT(std::abs(onMap.x), 1);
    EXPECT_LT(std::abs(onMap.z), 1);

    // A small step of the camera moves the map by whole texels or not at all.
    camera_.object().transform().localPosition = {0.03f, 0, 0.02f};
    list_.Build(runtime(), 1280, 720);
    list_.PlanShadow(towardSun, 60, 150, 1024);
    // Map coordinates run from -1 to 1 across 1024 texels, so one unit is 512 texels. The camera
    // moved about 0.036 units, at most 0.31 of a texel, so a map that followed it exactly would
    // usually give a fraction here and make shadow edges crawl. The ground point is the same in
    // both plans, so the shift comes from the map alone.
    const float shift = (list_.shadow().worldToMap.MultiplyPoint(ground).x - onMap.x) * 512;
    EXPECT_NEAR(shift, std::round(shift), 1e-3f);
}

TEST_F(WorldDrawListTest, WithoutACameraThereIsNoShadowMap) {
    // Planning still runs with a valid sun direction and a box in the scene, so the missing camera
    // is what leaves the plan inactive and the caster list empty.
    camera_.SetEnabled(false);
    AddBox("Box", {0, 0, 10});
    list_.Build(runtime(), 1280, 720);
    list_.PlanShadow({0, 1, 0}, 60, 150, 1024);
    EXPECT_FALSE(list_.shadow().active);
    EXPECT_TRUE(list_.casters().empty());
}

TEST_F(WorldDrawListTest, FacesTowardTheViewerWindClockwiseOnScreen) {
    // The GL pass culls by this: triangles facing the camera turn clockwise in window space.
    camera_.object().transform().localRotation = Quaternion::FromEuler(15, 40, 0);
    auto& sphere = AddBox("Sphere", camera_.object().forward() * 6);
    sphere.mesh = engine::Mesh::Sphere(1, 12, 8);
    list_.Build(runtime(), 1280, 720);
    const render::WorldItem& item = list_.items().at(0);
    // This matrix already includes the model transform, so it takes raw mesh positions. The
    // world-space corners below apply the model separately.
    const engine::Matrix4x4 clip = list_.views().at(0).viewProjection * item.model;
    const engine::Vector3 eye = camera_.object().worldPosition();
    const auto& positions = sphere.mesh->positions();
    const auto& indices = sphere.mesh->indices();
    int facing = 0;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vector3 a = item.model.MultiplyPoint(positions[indices[i]]);
        const Vector3 b = item.model.MultiplyPoint(positions[indices[i + 1]]);
        const Vector3 c = item.model.MultiplyPoint(positions[indices[i + 2]]);
        // The cross product and the screen area below use the same index order, so comparing their
        // signs ties the direction a triangle faces in the world to the way it turns on screen.
        // Triangles with almost no area have no usable direction and are skipped.
        const Vector3 faces = engine::Cross(b - a, c - a);
        if (faces.SquaredLength() < 1e-10f) continue;
        const float towardEye = engine::Dot(faces.Normalized(), (eye - a).Normalized());
        if (std::abs(towardEye) < 0.05f) continue;  // edge-on
        const Vector3 pa = clip.ProjectPoint(positions[indices[i]]);
        const Vector3 pb = clip.ProjectPoint(positions[indices[i + 1]]);
        const Vector3 pc = clip.ProjectPoint(positions[indices[i + 2]]);
        // This is twice the signed area with y pointing up: negative means clockwise. For (0,0),
        // (0,1), (1,0) it is 0 × 0 - 1 × 1 = -1.
        const float area = (pb.x - pa.x) * (pc.y - pa.y) - (pc.x - pa.x) * (pb.y - pa.y);
        if (towardEye > 0) {
            EXPECT_LT(area, 0) << "triangle " << i / 3 << " faces the viewer";
            ++facing;
        } else {
            EXPECT_GT(area, 0) << "triangle " << i / 3 << " faces away";
        }
    }
    // Without a minimum count the test would pass even if the loop had skipped every triangle.
    EXPECT_GT(facing, 20);
}

}  // namespace
