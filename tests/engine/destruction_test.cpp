// Destruction: deferred to the end of the frame, whole hierarchies, delayed on scaled time,
// immediate, requested from inside any callback, and the frame pass staying sound meanwhile.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/engine_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing_support::Callback;
using testing_support::EngineHarness;
using testing_support::EngineTest;
using testing_support::Recorder;

using DestructionTest = EngineTest;

TEST_F(DestructionTest, DestroyedObjectLivesOutTheFrameThenReadsAsNone) {
    auto& killer = Record("a");
    auto& victim = Record("b");
    const auto reference = victim.object().ref();
    bool aliveInLateFrame = false;
    bool victimHadItsLateFrame = false;
    killer.On(Callback::Frame, [&](Recorder&) { runtime().Destroy(victim.object()); });
    killer.On(Callback::LateFrame, [&](Recorder&) { aliveInLateFrame = bool(reference); });
    victim.On(Callback::LateFrame, [&](Recorder&) { victimHadItsLateFrame = true; });
    // Empties the list, so what is compared below holds the calls of the coming frame alone.
    calls.Take();

    Step();
    EXPECT_TRUE(aliveInLateFrame);
    EXPECT_TRUE(victimHadItsLateFrame);
    // Frame and late-frame calls are missing here because these recorders were made without
    // listEveryFrame.
    EXPECT_THAT(calls.Take(), ElementsAre("a.first", "b.first", "b.disabled", "b.destroyed"));
    EXPECT_FALSE(reference);
    EXPECT_TRUE(reference == nullptr);
    EXPECT_EQ(runtime().FindObjectsOfType<Recorder>().size(), 1u);
}

TEST_F(DestructionTest, ChildrenAreDestroyedWithTheirParentParentsFirst) {
    auto& parent = Record("a").object();
    auto& child = Record("b").object();
    auto& grandchild = Record("c").object();
    child.SetParent(&parent);
    grandchild.SetParent(&child);
    const auto childReference = child.ref();
    const auto grandchildReference = grandchild.GetComponent<Recorder>()->ref<Recorder>();
    calls.Take();

    // Asked for before the first frame, so all three still get their first-frame calls. At the end
    // of that frame each object is disabled and destroyed before its child is touched.
    runtime().Destroy(parent);
    Step();
    EXPECT_THAT(calls.Take(),
                ElementsAre("a.first", "b.first", "c.first", "a.disabled", "a.destroyed",
                            "b.disabled", "b.destroyed", "c.disabled", "c.destroyed"));
    EXPECT_FALSE(childReference);
    EXPECT_FALSE(grandchildReference);
    EXPECT_THAT(runtime().activeScene()->roots(), IsEmpty());
}

// At full speed 0.25 s is 8 frames of 1/32 s: alive after 7, gone after the next. At half speed a
// frame adds 1/64 s, so it takes 16. With no delay the first frame ends it, and at scale 0 it is
// still there after 201.
TEST(DestructionDelayTest, DelayCountsScaledTime) {
    struct Case {
        const char* name;
        double timeScale;
        double delay;
        int aliveAfter;  // frames of 1/32 s after which it still exists
        bool destroyedNext;
    };
    const Case cases[] = {
        {"a quarter second", 1.0, 0.25, 7, true},
        {"half speed doubles it", 0.5, 0.25, 15, true},
        {"no delay is the end of this frame", 1.0, 0.0, 0, true},
        {"time scale 0 never gets there", 0.0, 0.25, 200, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness engine;
        engine.runtime().time().SetTimeScale(c.timeScale);
        auto& object = engine.runtime().CreateObject("a");
        const auto reference = object.ref();
        engine.runtime().DestroyAfterScaled(object, c.delay);
        engine.Step(c.aliveAfter);
        EXPECT_TRUE(reference);
        engine.Step();
        EXPECT_EQ(!reference, c.destroyedNext);
    }
}

// Referred to by nobody until it has been destroyed, as the object it is put on.
class Unreferenced : public engine::Component {};

// The parent's destruction takes in its child, and both finish before the call returns, with no
// frame run.
TEST_F(DestructionTest, DestroyImmediatelyFinishesInsideTheCall) {
    auto& recorder = Record("a");
    auto& child = Record("b").object();
    child.SetParent(&recorder.object());
    auto& unreferenced = child.AddComponent<Unreferenced>();
    engine::Object& unreferencedChild = child.CreateChild("c");
    const auto reference = recorder.ref<Recorder>();
    const auto childReference = child.ref();
    calls.Take();

    runtime().DestroyImmediately(recorder.object());
    EXPECT_THAT(calls.Take(),
                ElementsAre("a.disabled", "a.destroyed", "b.disabled", "b.destroyed"));
    EXPECT_FALSE(reference);
    EXPECT_FALSE(childReference);
    // Its memory lasts out the frame; a reference first asked for now reads as none all the same.
    EXPECT_FALSE(unreferenced.ref());
    // Liveness asked for after the destruction has to say dead already; otherwise a reference made
    // this late would pass as live.
    EXPECT_EQ(unreferenced.liveness()->alive, false);
    EXPECT_FALSE(unreferencedChild.ref());
    EXPECT_THAT(runtime().activeScene()->roots(), IsEmpty());
    Step();
    // No second destruction at the end of the frame, and no first-frame call for what died before
    // having one.
    EXPECT_THAT(calls.Take(), IsEmpty());
}

// Each case destroys the recorder's own object from inside one of its callbacks. A neighbour
// woken later shows the frame pass carries on; the sanitizer build shows nothing freed is read.
TEST(DestructionFromCallbacksTest, OwnObjectFromEveryCallback) {
    const Callback kinds[] = {Callback::Created,       Callback::Enabled,  Callback::FirstFrame,
                              Callback::PhysicsStep,   Callback::Frame,    Callback::LateFrame,
                              Callback::InterfaceDraw, Callback::Disabled, Callback::Destroyed};
    for (const bool immediately : {false, true}) {
        for (const Callback kind : kinds) {
            SCOPED_TRACE(std::string(immediately ? "immediately" : "deferred") + " from kind " +
                         std::to_string(static_cast<int>(kind)));
            EngineHarness engine;
            auto& object = engine.runtime().CreateObject("a");
            // Inactive while the component is added, so its Created and Enabled callbacks wait for
            // SetActive(true) below, by when the destroying callback is in place.
            object.SetActive(false);
            auto& recorder = object.AddComponent<Recorder>(engine.calls, "a");
            const auto reference = object.ref();
            recorder.On(kind, [&engine, immediately](Recorder& self) {
                if (immediately) {
                    engine.runtime().DestroyImmediately(self.object());
                } else {
                    engine.runtime().Destroy(self.object());
                }
            });
            auto& neighbour = engine.Record("b");
            object.SetActive(true);
            engine.Step();
            // The two kinds that need a push: disabling, and a destruction to begin with.
            if (kind == Callback::Disabled && reference) recorder.SetEnabled(false);
            // The reference is tested first because the object may already be gone by now, which a
            // plain C++ reference cannot tell.
            if (kind == Callback::Destroyed && reference) engine.runtime().Destroy(object);
            engine.Step(2);

            EXPECT_FALSE(reference);
            const auto& lines = engine.calls.lines();
            // In the Destroyed case the object asks again for a destruction already under way;
            // that must not run its callback a second time.
            EXPECT_EQ(std::count(lines.begin(), lines.end(), "a.destroyed"), 1);
            // One frame from the first Step and two from the last: the neighbour missed none.
            EXPECT_EQ(neighbour.Count(Callback::Frame), 3);
        }
    }
}

TEST_F(DestructionTest, ChangesDuringTheFramePassApplyToWhatComesLater) {
    auto& earlier = Record("a", /*listEveryFrame=*/true);
    auto& actor = Record("b");
    auto& later = Record("c", /*listEveryFrame=*/true);
    Recorder* made = nullptr;
    Recorder* added = nullptr;
    actor.On(Callback::Frame, [&](Recorder& self) {
        // Acts in its first frame call alone; the second frame would otherwise destroy and create
        // again.
        if (made) return;
        // This comes before c's turn in the pass, so c.frame never appears, though c.first and
        // c.physics already have.
        runtime().DestroyImmediately(later.object());
        // Deferred, and a has had its frame call: it still gets its late frame and draw, then
        // goes.
        runtime().Destroy(earlier.object());
        made = &Record("d", true);
        added = &self.object().AddComponent<Recorder>(calls, "e", true);
    });
    calls.Take();
    Step();
    EXPECT_THAT(
        calls.Take(),
        ElementsAre("a.first", "b.first", "c.first", "a.physics", "c.physics", "a.frame",
                    // the actor's turn:
                    "c.disabled", "c.destroyed", "d.created", "d.enabled", "e.created", "e.enabled",
                    // the destroyed one is skipped, the new ones wait for their first
                    // frame, the one destroyed later lives out the frame:
                    "a.late", "a.draw", "a.disabled", "a.destroyed"));
    Step();
    // Made in the middle of one frame, d and e start with the next: a first-frame call and then a
    // frame call within the same Step.
    EXPECT_EQ(made->Count(Callback::FirstFrame), 1);
    EXPECT_EQ(added->Count(Callback::Frame), 1);
    EXPECT_EQ(actor.Count(Callback::Frame), 2);
}

TEST_F(DestructionTest, DestroyingAComponentLeavesItsObjectAndNeighbours) {
    auto& first = Record("a");
    auto& object = first.object();
    auto& second = object.AddComponent<Recorder>(calls, "b");
    const auto reference = first.ref<Recorder>();
    Step();
    calls.Take();

    // Destroying a component is deferred just as for an object, so the reference holds until Step
    // ends the frame.
    runtime().Destroy(first);
    EXPECT_TRUE(reference);
    Step();
    EXPECT_THAT(calls.Take(), ElementsAre("a.disabled", "a.destroyed"));
    EXPECT_FALSE(reference);
    EXPECT_TRUE(object.ref());
    // With the destroyed one off the object, the lookup by type reaches the second recorder.
    EXPECT_EQ(object.GetComponent<Recorder>(), &second);
    EXPECT_EQ(second.Count(Callback::Frame), 2);
}

TEST_F(DestructionTest, DestructionAskedForByADestructionCallbackHappensInTheSameFrame) {
    auto& first = Record("a");
    auto& second = Record("b");
    const auto secondReference = second.object().ref();
    // The request arrives while the end of the frame is already destroying; it has to be taken up
    // before that same Step returns, as the test runs no second one.
    first.On(Callback::Destroyed, [&](Recorder&) { runtime().Destroy(second.object()); });
    runtime().Destroy(first.object());
    Step();
    EXPECT_FALSE(secondReference);
}

TEST_F(DestructionTest, ADestroyedObjectTakesNoComponentsAndNoChildren) {
    auto& object = runtime().CreateObject("a");
    auto& other = runtime().CreateObject("b");
    engine::Object* madeInside = nullptr;
    object.AddComponent<Recorder>(calls, "a").On(Callback::Destroyed, [&](Recorder& self) {
        // The parent is already being destroyed, so the object is made all the same but placed at
        // the root.
        madeInside = &self.runtime().activeScene()->CreateObject("child", &self.object());
    });
    runtime().DestroyImmediately(object);
    ASSERT_NE(madeInside, nullptr);
    EXPECT_EQ(madeInside->parent(), nullptr) << "refused rather than left with a dead parent";
    EXPECT_TRUE(madeInside->ref());

    // What a raw pointer kept within the frame may still try.
    auto& late = object.AddComponent<Recorder>(calls, "late");
    // Refused like the component above. AddComponent has still returned something that can be
    // asked, but dead from the start and never given its Created callback; the other object stays
    // without a parent.
    other.SetParent(&object);
    EXPECT_FALSE(late.ref());
    EXPECT_EQ(late.Count(Callback::Created), 0);
    EXPECT_EQ(other.parent(), nullptr);
    // One error for each refusal: the child, the component and the change of parent.
    EXPECT_EQ(log().Count(engine::LogLevel::Error, "destroyed object 'a'"), 3);
    Step();
}

}  // namespace
