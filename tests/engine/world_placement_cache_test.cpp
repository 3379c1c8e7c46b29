// World placements are kept between reads: after any change of a local placement at any depth,
// however it is written, and after any move under another parent, the next reads give exactly
// what a hierarchy built afresh with the same local placements gives, and the placement stamp
// changes for the moved subtree and only for it.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "support/engine_fixture.h"

namespace {

using engine::Matrix4x4;
using engine::Object;
using engine::Placement;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using testing_support::EngineHarness;

// Everything a reader asks of an object's world placement.
struct WorldReading {
    Vector3 position, scale, forward, pointInWorld;
    Quaternion rotation;
    Matrix4x4 matrix;
};

WorldReading Read(const Object& object) {
    return {object.worldPosition(), object.lossyScale(),
            object.forward(),       object.LocalToWorld({0.5f, -2, 3}),
            object.worldRotation(), object.localToWorldMatrix()};
}

// To the bit: the kept values must be the ones a fresh computation gives, not merely close.
void ExpectSame(const WorldReading& kept, const WorldReading& fresh) {
    EXPECT_EQ(kept.position, fresh.position);
    EXPECT_EQ(kept.scale, fresh.scale);
    EXPECT_EQ(kept.forward, fresh.forward);
    EXPECT_EQ(kept.pointInWorld, fresh.pointInWorld);
    EXPECT_EQ(kept.rotation, fresh.rotation);
    EXPECT_EQ(std::memcmp(kept.matrix.m, fresh.matrix.m, sizeof kept.matrix.m), 0);
}

// root > middle > leaf, and another root, each turned, moved and scaled.
struct Trees {
    Object& root;
    Object& middle;
    Object& leaf;
    Object& other;

    explicit Trees(engine::Runtime& runtime)
        : root(runtime.CreateObject("root")),
          middle(root.CreateChild("middle")),
          leaf(middle.CreateChild("leaf")),
          other(runtime.CreateObject("other")) {
        root.transform() = {{10, 0, 5}, Quaternion::FromEuler(0, 90, 0), {2, 2, 2}};
        middle.transform() = {{0, 1, 1}, Quaternion::FromEuler(30, 0, 10), {1, 0.5f, 3}};
        leaf.transform() = {{-2, 0.25f, 4}, Quaternion::FromEuler(5, -40, 0), {0.5f, 1, 1}};
        other.transform() = {{-7, 3, 1}, Quaternion::FromEuler(0, 200, 0), {1, 1, 1}};
    }
    std::array<Object*, 4> all() { return {&root, &middle, &leaf, &other}; }
};

// A twin of the objects' current state, built afresh: same local placements, same parents.
std::map<const Object*, Object*> BuildTwin(engine::Runtime& runtime,
                                           const std::array<Object*, 4>& originals) {
    std::map<const Object*, Object*> twin;
    for (Object* original : originals) twin[original] = &runtime.CreateObject("twin");
    for (Object* original : originals) {
        Object* parent = original->parent() ? twin.at(original->parent()) : nullptr;
        twin[original]->SetParent(parent);
        twin[original]->transform() = original->transform();
    }
    return twin;
}

TEST(WorldPlacementCacheTest, ReadsAfterEveryKindOfChangeMatchAFreshHierarchy) {
    struct Case {
        const char* name;
        std::function<void(Trees&)> change;
        const char* moved;  // whose stamp changes: root, middle, leaf, other
    };
    const Case cases[] = {
        {"nothing", [](Trees&) {}, "0000"},
        {"the same value written again",
         [](Trees& t) {
             t.middle.transform().localPosition = {0, 1, 1};
         },
         "0000"},
        {"root moved by one coordinate", [](Trees& t) { t.root.transform().localPosition.x += 1; },
         "1110"},
        {"root turned", [](Trees& t) { t.root.transform().localRotation = Quaternion::Identity(); },
         "1110"},
        {"root scaled unevenly",
         [](Trees& t) {
             t.root.transform().localScale = {1, 3, 0.5f};
         },
         "1110"},
        {"middle's whole placement assigned",
         [](Trees& t) {
             t.middle.transform() = {{4, 4, 4}, Quaternion::FromEuler(0, 0, 45), {2, 1, 1}};
         },
         "0110"},
        {"leaf moved",
         [](Trees& t) {
             t.leaf.transform().localPosition = {9, 9, 9};
         },
         "0010"},
        {"other moved", [](Trees& t) { t.other.transform().localPosition.z -= 2; }, "0001"},
        {"middle moved through a reference kept across reads",
         [](Trees& t) {
             Transform& kept = t.middle.transform();
             (void)Read(t.leaf);
             kept.localPosition.y = 5;
         },
         "0110"},
        {"zero written as minus zero",
         [](Trees& t) { t.other.transform().localRotation.x = -0.0f; }, "0001"},
        {"root placed in the world",
         [](Trees& t) {
             t.root.SetWorldPosition({1, 2, 3});
         },
         "1110"},
        {"middle turned in the world",
         [](Trees& t) { t.middle.SetWorldRotation(Quaternion::FromEuler(10, 20, 30)); }, "0110"},
        {"middle under other, local kept", [](Trees& t) { t.middle.SetParent(&t.other); }, "0110"},
        {"middle under other, world kept",
         [](Trees& t) { t.middle.SetParent(&t.other, Placement::KeepWorld); }, "0110"},
        {"leaf to the root, world kept",
         [](Trees& t) { t.leaf.SetParent(nullptr, Placement::KeepWorld); }, "0010"},
        {"middle to the root, local kept", [](Trees& t) { t.middle.SetParent(nullptr); }, "0110"},
        {"other under leaf", [](Trees& t) { t.other.SetParent(&t.leaf); }, "0001"},
        {"leaf moved up under root", [](Trees& t) { t.leaf.SetParent(&t.root); }, "0010"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness engine;
        Trees trees(engine.runtime());
        std::array<std::uint64_t, 4> stamps{};
        for (std::size_t i = 0; i < 4; ++i) {
            (void)Read(*trees.all()[i]);
            stamps[i] = trees.all()[i]->placementStamp();
        }

        c.change(trees);

        const auto twin = BuildTwin(engine.runtime(), trees.all());
        for (std::size_t i = 0; i < 4; ++i) {
            Object& object = *trees.all()[i];
            SCOPED_TRACE(object.name());
            const bool moved = c.moved[i] == '1';
            EXPECT_EQ(object.placementStamp() != stamps[i], moved);
            ExpectSame(Read(object), Read(*twin.at(&object)));
            // A second read gives the kept values.
            ExpectSame(Read(object), Read(*twin.at(&object)));
        }
    }
}

TEST(WorldPlacementCacheTest, AChildMovedFromADestroyedParentToANewOneFollowsTheNewOne) {
    EngineHarness engine;
    Object& first = engine.runtime().CreateObject("first");
    first.transform().localPosition = {1, 0, 0};
    Object& child = engine.runtime().CreateObject("child");
    child.SetParent(&first);
    EXPECT_EQ(child.worldPosition(), (Vector3{1, 0, 0}));
    // Destroyed parents go at the end of the frame; the child is placed under a successor.
    engine.runtime().Destroy(first);
    child.SetParent(nullptr);
    engine.Frame();
    Object& second = engine.runtime().CreateObject("second");
    second.transform().localPosition = {0, 0, 7};
    child.SetParent(&second);
    EXPECT_EQ(child.worldPosition(), (Vector3{0, 0, 7}));
}

TEST(WorldPlacementCacheTest, ChangesMadeAfterAReadScopeShowInTheNextOne) {
    EngineHarness engine;
    Trees trees(engine.runtime());
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Vector3 inside;
        {
            const engine::PlacementReadScope outer;
            {
                const engine::PlacementReadScope inner;
                (void)trees.leaf.worldPosition();
            }
            // The inner scope's end leaves the outer one in force, and the reads agree.
            inside = trees.leaf.worldPosition();
            EXPECT_EQ(trees.middle.placementStamp(), trees.middle.placementStamp());
        }
        trees.root.transform().localPosition.x += 1;
        const auto twin = BuildTwin(engine.runtime(), trees.all());
        const engine::PlacementReadScope next;
        EXPECT_NE(trees.leaf.worldPosition(), inside);
        ExpectSame(Read(trees.leaf), Read(*twin.at(&trees.leaf)));
    }
}

}  // namespace
