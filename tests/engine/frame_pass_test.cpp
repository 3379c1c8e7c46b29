// The every-frame passes call each component for the callbacks its class overrides, in the order
// the components were added, frame after frame: classes that leave a callback out are dropped
// from that pass only, and what they override keeps coming as components come and go.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/runtime_internal.h"
#include "support/engine_fixture.h"

namespace {

using ::testing::ElementsAre;
using testing_support::EngineTest;

// One line per call: "name.kind".
using CallList = std::vector<std::string>;

class Named : public engine::Component {
  public:
    Named(CallList& calls, std::string name) : calls_(calls), name_(std::move(name)) {}

  protected:
    void Note(const char* kind) { calls_.push_back(name_ + "." + kind); }

  private:
    CallList& calls_;
    std::string name_;
};

class FrameOnly : public Named {
  public:
    using Named::Named;

  protected:
    void OnFrame() override { Note("frame"); }
};

class LateOnly : public Named {
  public:
    using Named::Named;

  protected:
    void OnLateFrame() override { Note("late"); }
};

// Adds a late callback to a class that has a frame callback.
class FrameAndLate : public FrameOnly {
  public:
    using FrameOnly::FrameOnly;

  protected:
    void OnLateFrame() override { Note("late"); }
};

class EveryPass : public Named {
  public:
    using Named::Named;

  protected:
    void OnPhysicsStep() override { Note("physics"); }
    void OnFrame() override { Note("frame"); }
    void OnLateFrame() override { Note("late"); }
    void OnInterfaceDraw() override { Note("draw"); }
};

class Silent : public engine::Component {};

// Notes its frame call, then runs what it was given.
class Acting : public Named {
  public:
    using Named::Named;
    std::function<void()> then;

  protected:
    void OnFrame() override {
        Note("frame");
        if (then) then();
    }
};

class FramePassTest : public EngineTest {
  protected:
    template <class T>
    T& Add(const std::string& name) {
        return runtime().CreateObject(name).AddComponent<T>(calls_, name);
    }
    // One frame that runs one physics step; the calls it made.
    CallList OneFrame() {
        Frame(engine::Time::kPhysicsStep);
        return std::exchange(calls_, {});
    }

    CallList calls_;
};

TEST_F(FramePassTest, EachClassIsCalledForWhatItOverridesInTheOrderAdded) {
    Add<FrameOnly>("a");
    runtime().CreateObject("silent").AddComponent<Silent>();
    Add<FrameAndLate>("b");
    Add<LateOnly>("c");
    Add<EveryPass>("d");
    const CallList expected{"d.physics", "a.frame", "b.frame", "d.frame",
                            "b.late",    "c.late",  "d.late",  "d.draw"};
    (void)OneFrame();  // first-frame calls
    // Again and again: dropping what a class leaves out changes nothing it does.
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(OneFrame(), expected);
    }
}

// Overrides out of reach of the engine, and one made in a class above the one added.
class PrivateFrame : public Named {
  public:
    using Named::Named;

  private:
    void OnFrame() override { Note("frame"); }
};
class InheritedFrame : public FrameOnly {
  public:
    using FrameOnly::FrameOnly;
};
class PublicPause : public engine::Component {
  public:
    void OnAppPause(bool) override {}
};
class InheritedPause : public PublicPause {};

TEST_F(FramePassTest, WhatAClassCanBeSeenNotToOverrideIsNeverOnItsList) {
    for (int i = 0; i < 3; ++i) runtime().CreateObject("silent").AddComponent<Silent>();
    Add<LateOnly>("late");
    Add<PrivateFrame>("private");
    Add<InheritedFrame>("inherited");
    auto& pausing = runtime().CreateObject("pausing");
    pausing.AddComponent<PublicPause>();
    pausing.AddComponent<InheritedPause>();
    const auto& framePass = engine::RuntimeInternals::framePass(runtime());
    // Before any frame has met them, only those that may be called are waiting for the change.
    EXPECT_EQ(engine::RuntimeInternals::appPauseListeners(runtime()).size(), 2u);
    auto& probe = Add<Acting>("probe");
    std::size_t duringFirstPass = 0;
    probe.then = [&] { duringFirstPass = framePass.size(); };
    EXPECT_THAT(OneFrame(),
                ElementsAre("private.frame", "inherited.frame", "probe.frame", "late.late"));
    EXPECT_EQ(duringFirstPass, 3u) << "the silent ones and the late one never join the frame pass";
    EXPECT_THAT(OneFrame(),
                ElementsAre("private.frame", "inherited.frame", "probe.frame", "late.late"));
}

TEST_F(FramePassTest, WhatAClassOverridesKeepsComingAsComponentsComeAndGo) {
    auto& a = Add<FrameOnly>("a");
    auto& b = Add<LateOnly>("b");
    Add<FrameAndLate>("c");
    (void)OneFrame();
    (void)OneFrame();

    b.SetEnabled(false);
    EXPECT_THAT(OneFrame(), ElementsAre("a.frame", "c.frame", "c.late"));
    b.SetEnabled(true);
    EXPECT_THAT(OneFrame(), ElementsAre("a.frame", "c.frame", "b.late", "c.late"));

    a.object().SetActive(false);
    Add<FrameOnly>("e");
    // A component added between frames has its first frame, then its callbacks, in the next one.
    EXPECT_THAT(OneFrame(), ElementsAre("c.frame", "e.frame", "b.late", "c.late"));
    a.object().SetActive(true);
    EXPECT_THAT(OneFrame(), ElementsAre("a.frame", "c.frame", "e.frame", "b.late", "c.late"));

    runtime().Destroy(b.object());
    EXPECT_THAT(OneFrame(), ElementsAre("a.frame", "c.frame", "e.frame", "b.late", "c.late"));
    EXPECT_THAT(OneFrame(), ElementsAre("a.frame", "c.frame", "e.frame", "c.late"));
    // A second component of a class already met is called from its own first frame on.
    Add<LateOnly>("f");
    EXPECT_THAT(OneFrame(), ElementsAre("a.frame", "c.frame", "e.frame", "c.late", "f.late"));
}

TEST_F(FramePassTest, AComponentEnabledDuringAPassIsCalledInItOnlyWhenItComesLater) {
    auto& a = Add<Acting>("a");
    auto& b = Add<Acting>("b");
    auto& c = Add<Acting>("c");
    auto& d = Add<Acting>("d");
    (void)OneFrame();
    a.SetEnabled(false);
    d.SetEnabled(false);
    EXPECT_THAT(OneFrame(), ElementsAre("b.frame", "c.frame"));
    // b enables one component ahead of it on the list and one behind it.
    b.then = [&] {
        a.SetEnabled(true);
        d.SetEnabled(true);
        b.then = nullptr;
    };
    EXPECT_THAT(OneFrame(), ElementsAre("b.frame", "c.frame", "d.frame"));
    // Both back in their places, not at the end.
    EXPECT_THAT(OneFrame(), ElementsAre("a.frame", "b.frame", "c.frame", "d.frame"));
    // Switched off and on within one pass, by the component before it: still called.
    a.then = [&] {
        b.SetEnabled(false);
        b.SetEnabled(true);
        a.then = nullptr;
    };
    EXPECT_THAT(OneFrame(), ElementsAre("a.frame", "b.frame", "c.frame", "d.frame"));
    // A whole inactive object woken by an earlier component during the pass.
    auto& e = Add<Acting>("e");
    (void)OneFrame();
    e.object().SetActive(false);
    (void)OneFrame();
    c.SetEnabled(false);
    a.then = [&] {
        e.object().SetActive(true);
        c.SetEnabled(true);
        a.then = nullptr;
    };
    EXPECT_THAT(OneFrame(), ElementsAre("a.frame", "b.frame", "c.frame", "d.frame", "e.frame"));
}

TEST_F(FramePassTest, AComponentDisabledDuringAPassIsLeftOutOnlyIfItComesLater) {
    auto& a = Add<Acting>("a");
    auto& b = Add<Acting>("b");
    auto& c = Add<Acting>("c");
    auto& d = Add<Acting>("d");
    (void)OneFrame();
    // b switches off a (called already), itself, and d (still to come); c still follows.
    b.then = [&] {
        a.SetEnabled(false);
        b.SetEnabled(false);
        d.SetEnabled(false);
    };
    EXPECT_THAT(OneFrame(), ElementsAre("a.frame", "b.frame", "c.frame"));
    EXPECT_THAT(OneFrame(), ElementsAre("c.frame"));
    // c destroys the object of the one after it at once, and switches on the two before it.
    b.then = nullptr;
    c.then = [&] {
        runtime().DestroyImmediately(d.object());
        a.SetEnabled(true);
        b.SetEnabled(true);
        c.then = nullptr;
    };
    d.SetEnabled(true);
    EXPECT_THAT(OneFrame(), ElementsAre("c.frame"));
    EXPECT_THAT(OneFrame(), ElementsAre("a.frame", "b.frame", "c.frame"));
}

}  // namespace
