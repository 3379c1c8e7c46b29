// Templates: a prototype that can be read but never takes part, copies that are independent,
// placed and woken like any new object, empty templates, and delayed destruction of copies.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/spatial/collider.h"
#include "engine/spatial/physics.h"
#include "engine/spatial/template.h"
#include "support/engine_fixture.h"
#include "support/spatial_matchers.h"

namespace {

using engine::Object;
using engine::Quaternion;
using engine::Ref;
using engine::Template;
using engine::Vector3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing_support::Callback;
using testing_support::EngineTest;
using testing_support::Near;
using testing_support::Recorder;
using testing_support::SameRotation;

// Level data as a level template carries it, with a reference into its own tree.
struct LevelData : engine::Component {
    // Zero until a builder sets it, so reading back 4 shows that the builder ran or that its
    // result was copied.
    int animals = 0;
    Ref<Object> spawnPoint;
};

// The builder made by Level() captures the fixture itself, so a template from it must not build
// once the fixture is gone.
class TemplateTest : public EngineTest {
  protected:
    // A level: its data, a recorder, a ball collider and a spawn point child 3 m ahead.
    Template Level() {
        return Template("Level", [this](Object& root) {
            // Counts runs of the builder, not copies made, which lets a test tell a shared
            // prototype from one that was built again.
            ++builds;
            // Away from the origin on purpose: a copy that keeps its own placement lands at (7, 0,
            // 7), and one that is placed explicitly does not.
            root.transform().localPosition = {7, 0, 7};
            auto& spawn = root.CreateChild("spawn");
            // The offset along z makes a copy's rotation visible in the world position of its
            // spawn point.
            spawn.transform().localPosition = {0, 0, 3};
            auto& data = root.AddComponent<LevelData>();
            data.animals = 4;
            // Points inside the tree being built. A copy that took this over unchanged would refer
            // to the prototype's child instead of its own.
            data.spawnPoint = spawn.ref();
            root.AddComponent<Recorder>(calls, "level");
            root.AddComponent<engine::SphereCollider>();
        });
    }
    int builds = 0;
};

TEST_F(TemplateTest, PrototypeIsReadableAndInert) {
    const Template level = Level();
    const Object* prototype = level.prototype();
    ASSERT_NE(prototype, nullptr);
    const auto* data = prototype->GetComponent<LevelData>();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->animals, 4);
    EXPECT_EQ(data->spawnPoint.Get(), prototype->FindChild("spawn"));
    EXPECT_FALSE(prototype->activeInHierarchy());
    EXPECT_FALSE(prototype->scene().isLoaded());

    // Three frames give the prototype's recorder time to report something, so the empty log is a
    // real result.
    Step(3);
    EXPECT_THAT(calls.Take(), IsEmpty());
    // Searches by type must pass over the prototype, or code looking for live level data would get
    // hold of the template's.
    EXPECT_EQ(runtime().FindObjectOfType<LevelData>(), nullptr);
    EXPECT_EQ(runtime().FindObjectOfType<Recorder>(), nullptr);
    engine::RaycastHit hit;
    // The ray runs from (7, 0, 0) along z, straight through (7, 0, 7) where the builder put the
    // ball. It would hit if the prototype's collider took part.
    EXPECT_FALSE(engine::Physics::Raycast(runtime(), {{7, 0, 0}, {0, 0, 1}}, hit));
    // Built once, and shared by copies of the template.
    const Template copyOfTemplate = level;
    EXPECT_EQ(copyOfTemplate.prototype(), prototype);
    EXPECT_EQ(builds, 1);
}

TEST_F(TemplateTest, APrototypeGoesWithItsLastTemplate) {
    // Declared outside the block so that it outlives both templates and can be asked afterwards
    // whether the prototype is gone.
    Ref<Object> prototype;
    {
        const Template level = Level();
        // prototype() returns a const pointer, while a Ref<Object> refers to a mutable object. The
        // cast serves to get the reference and changes nothing.
        prototype = const_cast<Object*>(level.prototype())->ref();
        const Template kept = level;
        Step(1);
        EXPECT_TRUE(prototype) << "still in use by a copy of the template";
    }
    // Both templates ended at the brace above. The frame in between leaves room for a prototype
    // that is removed during a step rather than at once.
    Step(1);
    EXPECT_FALSE(prototype) << "a scene that makes its templates anew on every load must not "
                               "pile up prototypes";
}

TEST_F(TemplateTest, CopiesAreFreshPlacedAndWokenAtOnce) {
    const Template level = Level();
    const Quaternion turned = Quaternion::FromEuler(0, 90, 0);
    Object* first = level.Instantiate(runtime(), {1, 2, 3}, turned);
    ASSERT_NE(first, nullptr);
    // No step has run yet, so both callbacks must come from within Instantiate itself.
    EXPECT_THAT(calls.Take(), ElementsAre("level.created", "level.enabled"));
    Object* second = level.Instantiate(*runtime().activeScene(), {-5, 0, 0}, {});
    // Drops the second copy's own created and enabled calls, so that the check after the step sees
    // just what the step added.
    calls.Take();

    EXPECT_EQ(first->name(), "Level");
    EXPECT_EQ(&first->scene(), runtime().activeScene());
    EXPECT_THAT(first->worldPosition(), Near({1, 2, 3}));
    EXPECT_THAT(first->worldRotation(), SameRotation(turned));
    auto* firstData = first->GetComponent<LevelData>();
    auto* secondData = second->GetComponent<LevelData>();
    // Each copy's references point into its own tree.
    EXPECT_EQ(firstData->spawnPoint.Get(), first->FindChild("spawn"));
    // The spawn offset (0, 0, 3) turned by a yaw of 90 becomes (3, 0, 0), and added to (1, 2, 3)
    // gives (4, 2, 3).
    EXPECT_THAT(firstData->spawnPoint->worldPosition(), Near({4, 2, 3}));
    EXPECT_THAT(secondData->spawnPoint->worldPosition(), Near({-5, 0, 3}));
    firstData->animals = 9;
    EXPECT_EQ(secondData->animals, 4);
    EXPECT_EQ(level.prototype()->GetComponent<LevelData>()->animals, 4);
    // Two and not three: the prototype's data stays out of the count.
    EXPECT_EQ(runtime().FindObjectsOfType<LevelData>().size(), 2u);
    engine::RaycastHit hit;
    // The ray along z from (1, 2, 0) meets the first copy's ball at (1, 2, 3). The second copy
    // stands at x = -5, well off it.
    ASSERT_TRUE(engine::Physics::Raycast(runtime(), {{1, 2, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(&hit.collider->object(), first);

    Step();
    // One call per copy, and it waits for a frame, unlike created and enabled.
    EXPECT_THAT(calls.Take(), ElementsAre("level.first", "level.first"));
}

TEST_F(TemplateTest, OwnPlacementAndPlacementUnderAParent) {
    const Template level = Level();
    // With no position given, the copy keeps the placement its builder set on the root.
    EXPECT_THAT(level.Instantiate(runtime())->worldPosition(), Near({7, 0, 7}));

    auto& holder = runtime().CreateObject("holder");
    holder.transform().localPosition = {0, 10, 0};
    Object* local = level.Instantiate(holder);
    EXPECT_EQ(local->parent(), &holder);
    // The builder's placement counts as local to the parent: (0, 10, 0) + (7, 0, 7).
    EXPECT_THAT(local->worldPosition(), Near({7, 10, 7}));
    // An explicit position is in world space even with a parent. Read as local it would end up at
    // (1, 11, 1).
    Object* placed = level.Instantiate(holder, {1, 1, 1}, {});
    EXPECT_EQ(placed->parent(), &holder);
    EXPECT_THAT(placed->worldPosition(), Near({1, 1, 1}));

    // Under an inactive parent a copy sleeps until the parent wakes.
    calls.Take();
    // This puts the two copies already under the holder to sleep, which accounts for both disabled
    // calls. The copy made after it adds nothing to the log.
    holder.SetActive(false);
    level.Instantiate(holder);
    EXPECT_THAT(calls.Take(), ElementsAre("level.disabled", "level.disabled"));
    holder.SetActive(true);
    // The first two copies merely wake again. The third wakes for the first time, so its created
    // call comes before its enabled call.
    EXPECT_THAT(calls.Take(),
                ElementsAre("level.enabled", "level.enabled", "level.created", "level.enabled"));
}

TEST_F(TemplateTest, InsideASceneBuilderCopiesWaitForTheScene) {
    const Template level = Level();
    runtime().sceneRegistry().Register("Hunt", [&](engine::Scene& scene) {
        level.Instantiate(scene, {}, {});
        calls.Add("built");
    });
    runtime().LoadScene("Hunt");
    Step();
    // "built" comes first because the copy stays asleep while the builder runs. The list has no
    // "level.first", so that call comes no earlier than a later step.
    EXPECT_THAT(calls.Take(), ElementsAre("built", "level.created", "level.enabled"));
}

TEST_F(TemplateTest, BuilderMayLeaveTheCopyAsleep) {
    const Template asleep("Corpse", [this](Object& root) {
        root.AddComponent<Recorder>(calls, "corpse");
        // The inactive state is part of what gets copied, so the copy starts asleep, with its
        // created call still to come.
        root.SetActive(false);
    });
    Object* copy = asleep.Instantiate(runtime(), {}, {});
    EXPECT_THAT(calls.Take(), IsEmpty());
    copy->SetActive(true);
    EXPECT_THAT(calls.Take(), ElementsAre("corpse.created", "corpse.enabled"));
}

TEST_F(TemplateTest, EmptyTemplateMakesNothing) {
    const Template empty;
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.prototype(), nullptr);
    EXPECT_EQ(empty.Instantiate(runtime(), {}, {}), nullptr);
    // A null builder makes the template as empty as a default-constructed one.
    EXPECT_EQ(Template("NoBuilder", nullptr).Instantiate(runtime()), nullptr);
    // One error for each of the two Instantiate calls. Asking for empty() or prototype() logs
    // nothing.
    EXPECT_EQ(log().Count(engine::LogLevel::Error, "empty template"), 2);
    EXPECT_THAT(runtime().activeScene()->roots(), IsEmpty());
}

TEST_F(TemplateTest, DelayedDestructionOfACopyRunsOnScaledTime) {
    const Template level = Level();
    Object* copy = level.Instantiate(runtime(), {}, {});
    // References rather than the raw pointer, which must not be used once the copy is destroyed.
    const auto root = copy->ref();
    const auto spawn = copy->FindChild("spawn")->ref();
    runtime().DestroyAfterScaled(*copy, 0.25);
    // Set after the destruction was scheduled, so the delay has to follow the scaled clock as it
    // runs, not a deadline worked out beforehand in real time.
    runtime().time().SetTimeScale(0.5);
    Step(15);  // 15 frames of 1/32 s at half speed: just short of a quarter second
    EXPECT_TRUE(root);
    // The 16th frame brings scaled time to 16 * 1/32 * 0.5 = 0.25 exactly. These fractions have
    // exact binary forms, so rounding cannot shift the frame.
    Step();
    EXPECT_FALSE(root);
    EXPECT_FALSE(spawn);
    EXPECT_THAT(calls.Take(), ::testing::Contains("level.destroyed"));
}

TEST_F(TemplateTest, ANewRunBuildsItsOwnPrototype) {
    const Template level = Level();
    ASSERT_NE(level.prototype(), nullptr);
    // The template outlives the runtime it first built in, so its old prototype is of no use to
    // the new run.
    Restart();
    const Object* prototype = level.prototype();
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(&prototype->runtime(), &runtime());
    // One build per run: the second prototype() call had to run the builder again.
    EXPECT_EQ(builds, 2);
}

}  // namespace
