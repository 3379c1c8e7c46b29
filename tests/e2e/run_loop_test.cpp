// The hosts' one frame loop on a virtual clock: which condition stops a run, after how many
// frames and with which exit code, from the command line as a player types it.

#include "app/run_loop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/scripted_driver.h"
#include "engine/preferences.h"
#include "support/engine_fixture.h"

namespace {

// The host's part of the frame: checks that it comes around each step, and fails the run after
// frame `failAfter` (-1: never).
class CountingHook final : public app::FrameHook {
  public:
    CountingHook(engine::Runtime& runtime, long long failAfter)
        : runtime_(runtime), failAfter_(failAfter) {}
    void BeforeStep() override { inOrder = inOrder && runtime_.time().frameCount() == shown; }
    bool AfterStep() override {
        ++shown;
        inOrder = inOrder && runtime_.time().frameCount() == shown;
        return failAfter_ < 0 || shown < failAfter_;
    }

    long long shown = 0;
    bool inOrder = true;

  private:
    engine::Runtime& runtime_;
    long long failAfter_;
};

// The words of a command line, split at spaces, with the script as one more argument.
std::vector<std::string> CommandLine(const std::string& options, const std::string& script) {
    std::vector<std::string> words;
    std::istringstream stream(options);
    for (std::string word; stream >> word;) words.push_back(word);
    if (!script.empty()) words.insert(words.end(), {"--script", script});
    return words;
}

TEST(RunLoop, StopsAtTheFirstOfItsConditions) {
    using app::Host;
    // HostFails: the host's part of the frame fails in the last frame.
    enum class End { Finished, ScriptFails, HostFails };
    const struct Case {
        const char* what;
        Host host;
        const char* options;
        const char* script;
        bool stopSignal;
        long long frames;  // after which the run stops
        End end;
    } cases[] = {
        {"headless without a budget: ten seconds", Host::Headless, "--fps 32", "", false, 320,
         End::Finished},
        {"ten seconds at 30 fps, however the sum of the frame times rounds", Host::Headless, "", "",
         false, 300, End::Finished},
        {"a frame budget", Host::Headless, "--fps 32 --frames 45", "", false, 45, End::Finished},
        {"a seconds budget in the window", Host::Desktop, "--fps 32 --seconds 2", "", false, 64,
         End::Finished},
        {"headless with a script and no budget: until the script is done", Host::Headless,
         "--fps 32", "wait 1", false, 33, End::Finished},
        {"a budget outlasts the script", Host::Headless, "--fps 32 --frames 50", "wait 1", false,
         50, End::Finished},
        {"in the window a finished script goes on until the host's part fails", Host::Desktop,
         "--fps 32", "wait 1", false, 100, End::HostFails},
        {"the game asks to quit", Host::Headless, "--fps 32", "wait 0.5; quit", false, 17,
         End::Finished},
        {"a stop signal ends the frame it came in", Host::Headless, "--fps 32", "", true, 1,
         End::Finished},
        {"a script step that times out", Host::Headless, "--fps 32", "press Nothing", false, 482,
         End::ScriptFails},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::Result<app::Options> options =
            app::ParseOptions(CommandLine(c.options, c.script));
        ASSERT_TRUE(options) << options.error();
        testing_support::EngineHarness harness;
        engine::Runtime& runtime = harness.runtime();
        runtime.time().SetTargetFrameRate(options->fps);
        runtime.preferences().SetInt("Runs", 1);
        app::ScriptedDriver driver;
        ASSERT_EQ(driver.Parse(options->script).error(), "");
        CountingHook hook(runtime, c.end == End::HostFails ? c.frames : -1);
        const app::RunLoop loop{
            .host = c.host,
            .runtime = runtime,
            .virtualClock = &harness.clock(),
            .driver = driver,
            .hook = &hook,
            .stopRequested = c.stopSignal ? +[] { return true; } : +[] { return false; }};

        EXPECT_EQ(loop.Run(app::BudgetFor(*options, c.host)), c.end == End::Finished ? 0 : 1);
        EXPECT_EQ(runtime.time().frameCount(), c.frames);
        EXPECT_EQ(hook.shown, c.end == End::ScriptFails ? c.frames - 1 : c.frames)
            << "a failed script stops the run before the frame is shown";
        EXPECT_TRUE(hook.inOrder) << "the host's part comes before and after each step";
        // One frame period a frame on the virtual clock.
        const int rate = runtime.time().EffectiveFrameRate();
        EXPECT_NEAR(runtime.time().unscaledTime(), static_cast<double>(c.frames) / rate, 1e-9);
        const std::string ended = std::string(c.host == Host::Headless ? "Headless" : "Desktop") +
                                  " run ended after " + std::to_string(c.frames) + " frames, ";
        EXPECT_EQ(harness.log().Count(engine::LogLevel::Info, ended), 1);
        EXPECT_TRUE(std::filesystem::exists(harness.dataFolder() / "preferences.json"))
            << "the run ends as a quit does, with the progress saved";
    }
}

// A stop signal that comes while a scene is being built (the hunt's world takes a while) ends
// the build at its next step, and the run in that same frame, as a stop does.
TEST(RunLoop, AStopDuringASceneBuildEndsTheRunInThatFrame) {
    static bool signalled = false;
    signalled = false;
    testing_support::EngineHarness harness;
    engine::Runtime& runtime = harness.runtime();
    runtime.preferences().SetInt("Runs", 1);
    bool finished = false;
    runtime.sceneRegistry().Register("Long", [&](engine::Scene& scene) {
        scene.CreateObject("First");
        signalled = true;  // the signal comes in after the build's first step
        if (scene.runtime().application().StopRequested()) return;
        scene.CreateObject("Second");
        finished = true;
    });
    runtime.LoadScene("Long");
    app::ScriptedDriver driver;
    const app::RunLoop loop{.host = app::Host::Headless,
                            .runtime = runtime,
                            .virtualClock = &harness.clock(),
                            .driver = driver,
                            .stopRequested = +[] { return signalled; }};

    EXPECT_EQ(loop.Run({.frames = 100}), 0);
    EXPECT_FALSE(finished) << "the build ended at its next step";
    EXPECT_EQ(runtime.time().frameCount(), 1);
    EXPECT_EQ(harness.log().Count(engine::LogLevel::Info, "Scene build stopped"), 1);
    EXPECT_EQ(harness.log().Count(engine::LogLevel::Info, "Headless run ended after 1 frames"), 1);
    EXPECT_TRUE(std::filesystem::exists(harness.dataFolder() / "preferences.json"))
        << "the run ends as a quit does, with the progress saved";
}

}  // namespace
