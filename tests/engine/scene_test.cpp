// Scene loading: single and additive loads between frames, kept objects, unknown names,
// asynchronous loads held back, scenes unloading themselves, and finding by type.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene.h"
#include "support/engine_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing_support::Callback;
using testing_support::EngineTest;
using testing_support::Recorder;

// Adds scene helpers to the engine fixture. The scenes it registers share the fixture's call log,
// so the order of events across several scenes can be read from one list.
class SceneTest : public EngineTest {
  protected:
    // Registers a scene of one root object carrying a recorder, both named `objectName`.
    void RegisterScene(const std::string& scene, const std::string& objectName) {
        // The builder runs when the scene is loaded, not here, and once more for each reload. The
        // object name is therefore captured by copy, as the argument is gone by then.
        runtime().sceneRegistry().Register(scene, [this, objectName](engine::Scene& built) {
            built.CreateObject(objectName).AddComponent<Recorder>(calls, objectName);
        });
    }
    std::vector<std::string> LoadedNames() {
        std::vector<std::string> names;
        for (const auto* scene : runtime().loadedScenes()) names.push_back(scene->name());
        return names;
    }
};

TEST_F(SceneTest, SingleLoadSwapsScenesBetweenFramesInOrder) {
    RegisterScene("Old", "old");
    RegisterScene("New", "new");
    runtime().AddSceneLoadedListener(
        [this](engine::Scene& scene) { calls.Add("loaded " + scene.name()); });
    runtime().LoadScene("Old");
    // The first step ends with the load and the second gives the recorder its first frame, so both
    // are out of the log before the swap is tested.
    Step(2);
    calls.Take();

    auto* old = runtime().FindObjectOfType<Recorder>();
    ASSERT_NE(old, nullptr);
    bool oldStillThereInLateFrame = false;
    // Asks for the load in the middle of a frame. The late-frame call that follows must still find
    // the old scene, since the swap waits until the frame is over.
    old->On(Callback::Frame, [this](Recorder&) { runtime().LoadScene("New"); });
    old->On(Callback::LateFrame, [&](Recorder& self) {
        oldStillThereInLateFrame = self.object().scene().name() == "Old";
    });
    // The old recorder is destroyed in this step, so its pointer must not be used below; what it
    // saw was kept in a local flag.
    Step();
    EXPECT_TRUE(oldStillThereInLateFrame);
    // The old scene is wound up completely before the new one is built, and listeners hear of the
    // new scene once its objects are awake.
    EXPECT_THAT(calls.Take(), ElementsAre("old.disabled", "old.destroyed", "new.created",
                                          "new.enabled", "loaded New"));
    Step();
    EXPECT_THAT(calls.Take(), ElementsAre("new.first"));
    EXPECT_THAT(LoadedNames(), ElementsAre("New"));
    EXPECT_EQ(runtime().activeScene()->name(), "New");
}

TEST_F(SceneTest, AReloadedSceneHasALoadSerialOfItsOwn) {
    RegisterScene("Level", "level");
    RegisterScene("Hud", "hud");
    runtime().LoadScene("Level");
    Step();
    // Copies the number rather than keeping the scene, because the reload replaces that scene.
    const auto first = runtime().activeScene()->loadSerial();
    runtime().LoadScene("Level");
    Step();
    const auto reloaded = runtime().activeScene()->loadSerial();
    runtime().LoadScene("Hud", engine::LoadMode::Additive);
    Step();
    EXPECT_THAT(LoadedNames(), ElementsAre("Level", "Hud"));
    // The name is the same after a reload, so the serial is what tells the two loads apart. It
    // also grows across different scenes and load modes, as the check on Hud shows.
    EXPECT_GT(reloaded, first);
    EXPECT_GT(runtime().loadedScenes().back()->loadSerial(), reloaded);
}

TEST_F(SceneTest, AdditiveLoadAddsBesideTheActiveScene) {
    RegisterScene("Level", "level");
    RegisterScene("Hud", "hud");
    runtime().LoadScene("Level");
    Step();
    runtime().LoadScene("Hud", engine::LoadMode::Additive);
    Step();
    EXPECT_THAT(LoadedNames(), ElementsAre("Level", "Hud"));
    EXPECT_EQ(runtime().activeScene()->name(), "Level");
    EXPECT_EQ(runtime().FindObjectsOfType<Recorder>().size(), 2u);
    // Level gets its first frame during the second step. Hud is loaded after that frame, so it has
    // woken but has no "first" line yet.
    EXPECT_THAT(calls.Take(), ElementsAre("level.created", "level.enabled", "level.first",
                                          "hud.created", "hud.enabled"));
}

TEST_F(SceneTest, KeptObjectsSurviveSingleLoadsWithTheirChildren) {
    RegisterScene("Next", "next");
    auto& kept = Record("kept").object();
    auto& child = Record("child").object();
    child.SetParent(&kept);
    runtime().KeepAcrossLoads(kept);
    // A child cannot be kept on its own: it goes with its scene.
    auto& loose = Record("loose").object();
    loose.SetParent(&Record("root").object());
    // This object has a parent, so the request is refused with a warning and the object stays
    // bound to its scene.
    runtime().KeepAcrossLoads(loose);
    EXPECT_EQ(log().Count(engine::LogLevel::Warning, "loose"), 1);
    const auto looseReference = loose.ref();
    calls.Take();

    // Loads twice on purpose: the first load removes the scene the objects were made in, and the
    // second shows that they do not belong to the scene loaded after it either.
    runtime().LoadScene("Next");
    Step();
    runtime().LoadScene("Next");
    Step();
    EXPECT_TRUE(kept.ref());
    EXPECT_TRUE(child.ref());
    EXPECT_FALSE(looseReference);
    // Keeping a root takes its children along, so parent and child must end up in the same scene.
    EXPECT_EQ(&child.scene(), &kept.scene());
    // Picks out the lines of the kept pair, since the log also holds those of the loose object,
    // its root and the loaded scenes.
    std::vector<std::string> keptLines;
    for (const auto& line : calls.lines()) {
        if (line.starts_with("kept.") || line.starts_with("child.")) keptLines.push_back(line);
    }
    EXPECT_THAT(keptLines, ElementsAre("kept.first", "child.first")) << "never disabled";
}

TEST_F(SceneTest, AnObjectKeptByItsBuilderWakesWithItsSceneAndSurvives) {
    runtime().sceneRegistry().Register("Boot", [this](engine::Scene& scene) {
        auto& manager = scene.CreateObject("manager");
        manager.AddComponent<Recorder>(calls, "manager");
        // The request comes while the scene is still being built, before its objects wake. It must
        // not change the waking order: manager still wakes before other.
        scene.runtime().KeepAcrossLoads(manager);
        scene.CreateObject("other").AddComponent<Recorder>(calls, "other");
    });
    RegisterScene("Menu", "menu");
    runtime().LoadScene("Boot");
    Step();
    EXPECT_THAT(calls.Take(), ElementsAre("manager.created", "manager.enabled", "other.created",
                                          "other.enabled"));
    runtime().LoadScene("Menu");
    Step();
    // The first frame runs before the swap, so both objects get it. After that other goes with its
    // scene, while manager has no disabled or destroyed line.
    EXPECT_THAT(calls.Take(), ElementsAre("manager.first", "other.first", "other.disabled",
                                          "other.destroyed", "menu.created", "menu.enabled"));
}

TEST_F(SceneTest, AnUnknownNameLogsAnErrorAndChangesNothing) {
    RegisterScene("Level", "level");
    runtime().LoadScene("Level");
    Step();
    runtime().LoadScene("Nowhere");
    // An asynchronous load of an unknown name returns null instead of an operation, so callers
    // must check before using it. It logs an error of its own, which makes two with the plain load
    // above.
    EXPECT_EQ(runtime().LoadSceneAsync("Nowhere"), nullptr);
    Step();
    EXPECT_EQ(log().Count(engine::LogLevel::Error, "Nowhere"), 2);
    EXPECT_THAT(LoadedNames(), ElementsAre("Level"));
}

// A stop asked for while a scene is built (a signal during a long build) ends the build at the
// builder's next step; the part built never wakes, and goes. Asked for before, no build starts.
TEST_F(SceneTest, AStopAskedForEndsABuildAtItsNextStep) {
    const struct Case {
        const char* what;
        bool stopBefore;  // else during the build, after its first step
        std::vector<std::string> calls;
        const char* active;
        const char* logged;
    } cases[] = {
        {"during the build",
         false,
         {"old.disabled", "old.destroyed"},
         "Untitled",
         "Scene build stopped, as a stop was asked for: New"},
        {"before the build", true, {}, "Old", "Scene not built, as a stop was asked for: New"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        bool stop = false;
        runtime().application().SetStopCheck([&stop] { return stop; });
        RegisterScene("Old", "old");
        int secondSteps = 0;
        // The builder raises the stop itself after its first object, which stands in for a signal
        // arriving mid-build. It then has to ask StopRequested and return: the early return is
        // what ends the build.
        runtime().sceneRegistry().Register("New", [&](engine::Scene& scene) {
            scene.CreateObject("first").AddComponent<Recorder>(calls, "first");
            stop = true;
            if (scene.runtime().application().StopRequested()) return;
            ++secondSteps;
            scene.CreateObject("second").AddComponent<Recorder>(calls, "second");
        });
        int loads = 0;
        runtime().AddSceneLoadedListener([&](engine::Scene&) { ++loads; });
        runtime().LoadScene("Old");
        Step(2);
        calls.Take();
        // Set only now, so that Old was loaded normally in both rows and the stop concerns New
        // alone.
        stop = c.stopBefore;
        runtime().LoadScene("New");
        Step(2);
        // In the first row Old was already torn down when the build began, so its two lines appear
        // and an empty scene is left active. In the second row the load never starts, so Old stays
        // and nothing is logged here.
        EXPECT_EQ(calls.Take(), c.calls) << "nothing of the part built woke";
        EXPECT_EQ(secondSteps, 0);
        EXPECT_EQ(loads, 1) << "only Old was heard of as loaded";
        EXPECT_EQ(runtime().activeScene()->name(), c.active);
        EXPECT_EQ(runtime().FindObjectOfType<Recorder>() != nullptr, c.stopBefore);
        EXPECT_EQ(log().Count(engine::LogLevel::Info, c.logged), 1);
    }
}

TEST_F(SceneTest, HeldAsyncLoadStopsAtNinetyPercentAndHoldsUpLaterOnes) {
    RegisterScene("Level", "level");
    RegisterScene("Hud", "hud");
    // Spreads each asynchronous load over 3 frames, so its progress can be watched and the steps
    // below can be counted.
    runtime().SetAsyncLoadFrames(3);
    const auto held = runtime().LoadSceneAsync("Level");
    held->SetAllowActivation(false);
    const auto behind = runtime().LoadSceneAsync("Hud", engine::LoadMode::Additive);

    float previous = 0;
    // Ten frames are far more than the 3 the load needs, so what still holds it back is the
    // refused activation.
    for (int frame = 0; frame < 10; ++frame) {
        Step();
        EXPECT_GE(held->progress(), previous);
        previous = held->progress();
    }
    EXPECT_FLOAT_EQ(held->progress(), 0.9f);
    EXPECT_FALSE(held->isDone());
    // The later load has not even begun: loads are taken in order, and one that is held blocks
    // those behind it.
    EXPECT_FLOAT_EQ(behind->progress(), 0.0f);
    EXPECT_FALSE(behind->isDone());
    // Nothing has been logged, so no object of the held scene has woken before activation is
    // allowed.
    EXPECT_THAT(calls.lines(), IsEmpty());

    held->SetAllowActivation(true);
    Step();
    EXPECT_TRUE(held->isDone());
    EXPECT_FLOAT_EQ(held->progress(), 1.0f);
    EXPECT_THAT(LoadedNames(), ElementsAre("Level"));
    // The second load starts counting its 3 frames only after the first is done: two steps leave
    // it unfinished and the third completes it.
    Step(2);
    EXPECT_FALSE(behind->isDone());
    Step();
    EXPECT_TRUE(behind->isDone());
    EXPECT_THAT(LoadedNames(), ElementsAre("Level", "Hud"));
}

TEST_F(SceneTest, ASceneCanUnloadItself) {
    RegisterScene("Level", "level");
    RegisterScene("Popup", "popup");
    runtime().LoadScene("Level");
    // Both loads are asked for before a single step and carried out in that order, so the popup is
    // added beside Level instead of being swept away by it.
    runtime().LoadScene("Popup", engine::LoadMode::Additive);
    Step();
    auto* popup = runtime().FindObjectsOfType<Recorder>().back();
    // The component asks for the end of the scene it lives in from within its own frame call. That
    // is allowed because the unload waits until the frame is over, so the call can return
    // normally.
    popup->On(Callback::Frame,
              [](Recorder& self) { self.runtime().UnloadScene(self.object().scene()); });
    calls.Take();
    Step();
    EXPECT_THAT(calls.Take(),
                ElementsAre("level.first", "popup.first", "popup.disabled", "popup.destroyed"));
    EXPECT_THAT(LoadedNames(), ElementsAre("Level"));

    // The last scene too; an empty one takes its place, so objects still have somewhere to go.
    runtime().UnloadScene(*runtime().activeScene());
    Step();
    EXPECT_TRUE(runtime().FindObjectsOfType<Recorder>().empty());
    ASSERT_NE(runtime().activeScene(), nullptr);
    // Creates an object without naming a scene; it must land in the empty scene that took over, as
    // that scene's single root.
    Record("after");
    EXPECT_EQ(runtime().activeScene()->roots().size(), 1u);
}

TEST_F(SceneTest, FindingByTypeSkipsInactiveObjects) {
    auto& hidden = Record("hidden");
    hidden.object().SetActive(false);
    auto& shown = Record("shown");
    shown.SetEnabled(false);
    // An inactive object hides its component from the search, but a disabled component on an
    // active object is still found.
    EXPECT_EQ(runtime().FindObjectOfType<Recorder>(), &shown);
    EXPECT_EQ(runtime().FindObjectsOfType<Recorder>().size(), 1u);
}

}  // namespace
