// A component whose callback throws is reported; the rest of the frame and later frames go on.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/log.h"
#include "support/engine_fixture.h"

namespace {

class Faulty : public engine::Component {
  public:
    int frames = 0;

  protected:
    void OnFirstFrame() override { throw std::runtime_error("broken start"); }
    void OnFrame() override {
        // Counted before the throw, so the number shows how often the callback was entered
        // although it does not once finish.
        ++frames;
        throw std::runtime_error("broken frame");
    }
};

class Healthy : public engine::Component {
  public:
    int frames = 0;

  protected:
    void OnFrame() override { ++frames; }
};

TEST(CallbackGuard, AThrowingCallbackIsLoggedAndEverythingElseRuns) {
    testing_support::EngineHarness engine;
    auto& runtime = engine.runtime();
    // Created first, so its callbacks come before the healthy one's in each frame, and an escaping
    // exception would keep that one from running.
    auto& faulty = runtime.CreateObject("Broken").AddComponent<Faulty>();
    auto& healthy = runtime.CreateObject("Fine").AddComponent<Healthy>();
    engine.Step(3);
    EXPECT_EQ(faulty.frames, 3) << "a fault in one frame does not stop the next";
    EXPECT_EQ(healthy.frames, 3);
    // Three frames but one report: a first-frame callback that threw counts as done and is not
    // tried again, and the component still gets its frames.
    EXPECT_EQ(engine.log().Count(engine::LogLevel::Error,
                                 "OnFirstFrame of a component on 'Broken' failed: "
                                 "broken start"),
              1);
    EXPECT_EQ(engine.log().Count(engine::LogLevel::Error, "OnFrame of a component on 'Broken'"), 3);
}

}  // namespace
