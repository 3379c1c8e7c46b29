// The order of component callbacks: waking at scene load and at creation, activation, enabling,
// the parts of one frame, physics steps against scaled time, disabling and destruction, app pause.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/preferences.h"
#include "engine/scene.h"
#include "support/engine_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing_support::Callback;
using testing_support::EngineHarness;
using testing_support::EngineTest;
using testing_support::Recorder;

using LifecycleTest = EngineTest;

// Objects wake in creation order, and each gets its created and enabled calls together before the
// next one's turn, with child c following its parent b. Of the others, d has a disabled component
// on an active object, so it is created but not enabled, and e is inactive, so it gets nothing.
// The load happens in the first Step, after that frame's callbacks, so the first-frame calls come
// only in the second Step.
TEST_F(LifecycleTest, SceneLoadWakesEveryObjectBeforeAnyFirstFrame) {
    runtime().sceneRegistry().Register("Level", [this](engine::Scene& scene) {
        scene.CreateObject("a").AddComponent<Recorder>(calls, "a");
        auto& b = scene.CreateObject("b");
        b.AddComponent<Recorder>(calls, "b");
        scene.CreateObject("c", &b).AddComponent<Recorder>(calls, "c");
        // Disabling right after adding is early enough only because waking is held back until the
        // builder has run. On an active object outside a builder, the component would already have
        // had its enabled call.
        scene.CreateObject("d").AddComponent<Recorder>(calls, "d").SetEnabled(false);
        auto& e = scene.CreateObject("e");
        e.AddComponent<Recorder>(calls, "e");
        e.SetActive(false);
        // Nothing wakes while the builder runs, so it may still set fields after adding.
        calls.Add("built");
    });

    runtime().LoadScene("Level");
    EXPECT_THAT(calls.Take(), IsEmpty()) << "loading waits for the end of the frame";
    Step();
    EXPECT_THAT(calls.Take(), ElementsAre("built", "a.created", "a.enabled", "b.created",
                                          "b.enabled", "c.created", "c.enabled", "d.created"));
    Step();
    EXPECT_THAT(calls.Take(), ElementsAre("a.first", "b.first", "c.first"));
}

TEST_F(LifecycleTest, AddingToAnActiveObjectWakesTheComponentBeforeTheCallReturns) {
    // No Step follows, so both callbacks can only have come from inside the call itself.
    Record("a");
    EXPECT_THAT(calls.Take(), ElementsAre("a.created", "a.enabled"));
}

TEST_F(LifecycleTest, InactiveObjectsGetNothingUntilActivatedAndAreCreatedOnce) {
    auto& parent = runtime().CreateObject("a");
    parent.SetActive(false);
    parent.AddComponent<Recorder>(calls, "a");
    auto& child = runtime().CreateObject("b");
    // The child is active in itself and sleeps only because of its parent, so it must be attached
    // before the component is added. Otherwise b would wake at once.
    child.SetParent(&parent);
    auto& recorder = child.AddComponent<Recorder>(calls, "b");
    Step(3);
    EXPECT_THAT(calls.Take(), IsEmpty());
    // Per-frame callbacks stay out of the call list unless listEveryFrame is set, so an empty list
    // doesn't prove that no frame ran. The counter does.
    EXPECT_EQ(recorder.Count(Callback::Frame), 0);

    parent.SetActive(true);
    EXPECT_THAT(calls.Take(), ElementsAre("a.created", "a.enabled", "b.created", "b.enabled"))
        << "activation wakes the hierarchy inside the call";
    Step();
    EXPECT_THAT(calls.Take(), ElementsAre("a.first", "b.first"));

    parent.SetActive(false);
    EXPECT_THAT(calls.Take(), ElementsAre("a.disabled", "b.disabled"));
    Step(2);
    // The one frame counted is from the Step after activation; the two Steps while inactive add
    // none.
    EXPECT_EQ(recorder.Count(Callback::Frame), 1);
    parent.SetActive(true);
    Step();
    EXPECT_THAT(calls.Take(), ElementsAre("a.enabled", "b.enabled"))
        << "neither creation nor the first frame comes twice";
    EXPECT_EQ(recorder.Count(Callback::Frame), 2);
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNeitherEnabledNorStarted) {
    auto& object = runtime().CreateObject("a");
    object.SetActive(false);
    auto& recorder = object.AddComponent<Recorder>(calls, "a");
    // This has to come before the activation below, which would otherwise enable the component as
    // well as create it.
    recorder.SetEnabled(false);
    object.SetActive(true);
    Step(2);
    EXPECT_THAT(calls.Take(), ElementsAre("a.created"));
    EXPECT_FALSE(recorder.IsActiveAndEnabled());
    EXPECT_EQ(recorder.Count(Callback::Frame), 0);

    // Enabling takes effect inside the call, but the first-frame callback, held back until now,
    // still waits for the next Step.
    recorder.SetEnabled(true);
    EXPECT_THAT(calls.Take(), ElementsAre("a.enabled"));
    Step();
    EXPECT_THAT(calls.Take(), ElementsAre("a.first"));
    EXPECT_EQ(recorder.Count(Callback::Frame), 1);
}

TEST_F(LifecycleTest, FrameRunsFirstFramePhysicsFrameLateThenDraw) {
    Record("a", /*listEveryFrame=*/true);
    // Take also empties the list, so dropping the waking calls here leaves only those of the frame
    // for the check.
    calls.Take();
    Step();  // 1/32 s: one physics step
    EXPECT_THAT(calls.Take(), ElementsAre("a.first", "a.physics", "a.frame", "a.late", "a.draw"));
}

TEST_F(LifecycleTest, ComponentsWokenDuringAFrameStartInTheNext) {
    auto& a = Record("a");
    Recorder* b = nullptr;
    // This runs in each of a's frames, so the null check keeps it from adding a second b in the
    // next Step. The new object wakes in the middle of the frame, after physics and before the
    // late calls.
    a.On(Callback::Frame, [&](Recorder&) {
        if (!b) b = &Record("b", /*listEveryFrame=*/true);
    });
    calls.Take();
    Step();
    EXPECT_THAT(calls.Take(), ElementsAre("a.first", "b.created", "b.enabled"))
        << "no late call or drawing for a component that has not had its first frame";
    Step();
    // Physics runs twice here because time left over is carried on. Two frames of 1/32 s make
    // 0.0625 s, which holds three steps of 0.02 s: one ran in the first frame, so two are left for
    // this one.
    EXPECT_THAT(calls.Take(),
                ElementsAre("b.first", "b.physics", "b.physics", "b.frame", "b.late", "b.draw"));
}

// The step count is the scaled frame time, capped at a third of a second, divided by 0.02 s and
// rounded down. Half speed gives 0.05 s and so 2 steps. The last row shows that the cap comes
// after scaling: 0.25 s at double speed is 0.5 s, cut to 0.333 s and so 16 steps, where capping
// first would give 25.
TEST(LifecyclePhysicsTest, StepsFollowScaledTimeAndTheFrameCap) {
    struct Case {
        const char* name;
        double frameSeconds;
        double timeScale;
        int steps;
    };
    const Case cases[] = {
        {"a tenth of a second", 0.1, 1.0, 5},
        {"time scale 0", 0.1, 0.0, 0},
        {"half speed", 0.1, 0.5, 2},
        {"double speed", 0.1, 2.0, 10},
        {"a long frame is capped at a third of a second", 1.0, 1.0, 16},
        {"the cap holds at double speed", 0.25, 2.0, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine for each row keeps the physics time left over from one row out of the
        // next one's count.
        EngineHarness engine;
        auto& recorder = engine.Record("a");
        engine.runtime().time().SetTimeScale(c.timeScale);
        engine.Step(1, c.frameSeconds);
        EXPECT_EQ(recorder.Count(Callback::PhysicsStep), c.steps);
    }
}

TEST_F(LifecycleTest, InsideAPhysicsStepTheClocksReadTheStep) {
    auto& recorder = Record("a");
    std::vector<double> times;
    std::vector<double> deltas;
    // Both lists grow together, so the size check on times below also covers the indexing of
    // deltas.
    recorder.On(Callback::PhysicsStep, [&](Recorder& self) {
        times.push_back(self.runtime().time().time());
        deltas.push_back(self.runtime().time().frameDelta());
    });
    Step(1, 0.1);
    ASSERT_EQ(times.size(), 5u);
    for (std::size_t i = 0; i < times.size(); ++i) {
        // The clock already reads the end of the running step, from 0.02 up to 0.1. The tolerance
        // allows for rounding in the summed times.
        EXPECT_NEAR(times[i], 0.02 * static_cast<double>(i + 1), 1e-9);
        EXPECT_DOUBLE_EQ(deltas[i], 0.02);
    }
    EXPECT_DOUBLE_EQ(runtime().time().frameDelta(), 0.1) << "restored after the steps";
}

// The disabled call comes only if the component is enabled at that moment, and the destroyed call
// only if it was ever created. In the row deactivated earlier, the disabled call has already come
// and is dropped before the destruction.
TEST(LifecycleDestructionTest, DestructionDisablesFirstAndDestroysOnlyWhatWasEverActive) {
    struct Case {
        const char* name;
        bool startInactive;
        bool disableComponent;
        bool deactivateBeforehand;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"enabled on an active object", false, false, false, {"a.disabled", "a.destroyed"}},
        {"disabled component", false, true, false, {"a.destroyed"}},
        {"object deactivated earlier", false, false, true, {"a.destroyed"}},
        {"never active", true, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness engine;
        auto& object = engine.runtime().CreateObject("a");
        // This must precede AddComponent, or the component would wake and the never active row
        // would see callbacks.
        object.SetActive(!c.startInactive);
        auto& recorder = object.AddComponent<Recorder>(engine.calls, "a");
        if (c.disableComponent) recorder.SetEnabled(false);
        engine.Step();
        if (c.deactivateBeforehand) object.SetActive(false);
        engine.calls.Take();
        engine.runtime().Destroy(object);
        // The frame is run to its end before the list is read, so the check doesn't depend on
        // whether Destroy acts at once or later.
        engine.Step();
        EXPECT_EQ(engine.calls.Take(), c.calls);
    }
}

TEST_F(LifecycleTest, AppPauseReachesWokenComponentsOfActiveObjectsAndSaves) {
    Record("a");
    auto& asleep = runtime().CreateObject("b");
    asleep.SetActive(false);
    asleep.AddComponent<Recorder>(calls, "b");
    // The change gives the store something to write; without one, a save leaves no file to look
    // for.
    runtime().preferences().SetInt("Coins", 3);
    calls.Take();

    runtime().SetAppPaused(true);
    EXPECT_THAT(calls.Take(), ElementsAre("a.paused"));
    EXPECT_TRUE(std::filesystem::exists(runtime().preferences().file()))
        << "going to the background saves the preferences";
    runtime().SetAppPaused(false);
    EXPECT_THAT(calls.Take(), ElementsAre("a.resumed"));
}

// A component without the callback, beside the ones that have it.
class NoPauseCallback : public engine::Component {};

// The component without the callback comes first on each object, so it is met before the Recorder.
// Four rounds are run because a single one would not show whether passing over it affects later
// deliveries.
TEST_F(LifecycleTest, AppPauseKeepsReachingOverridesAfterComponentsWithoutOneWerePassedOver) {
    auto& first = runtime().CreateObject("a");
    first.AddComponent<NoPauseCallback>();
    first.AddComponent<Recorder>(calls, "a");
    auto& second = runtime().CreateObject("b");
    second.AddComponent<NoPauseCallback>();
    second.AddComponent<Recorder>(calls, "b");
    Step();
    calls.Take();

    for (const bool paused : {true, false, true, false}) {
        runtime().SetAppPaused(paused);
        const std::string suffix = paused ? ".paused" : ".resumed";
        EXPECT_THAT(calls.Take(), ElementsAre("a" + suffix, "b" + suffix));
    }
}

TEST(PerRunTest, ReadsItsInitialValueAgainInEveryNewRuntime) {
    // The static outlives the runtime, so the return to 7 comes from the restart and not from
    // constructing the variable again.
    static engine::PerRun<int> value{7};
    EngineHarness engine;
    value = 3;
    EXPECT_EQ(value.get(), 3);
    engine.Restart();
    EXPECT_EQ(value.get(), 7);
}

}  // namespace
