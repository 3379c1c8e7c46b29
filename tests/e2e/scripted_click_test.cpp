// The driver's `click` step: a click through the pointer at the centre of the button's
// rectangle, which waits while something else lies over that point, where `press` would not.

#include <gtest/gtest.h>

#include <string>

#include "app/scripted_driver.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "support/engine_fixture.h"
#include "support/ui_scene.h"

namespace {

// Sets up one button that counts its clicks and a cover that can be switched on over it, then lets
// scripted drivers work on them. A script is parsed first and then driven frame by frame; a click
// that gets through runs the listener, which raises `clicks`. The fixture is built anew for each
// test, so the count starts at 0 and the cover switched off.
class ClickStepTest : public testing_support::EngineTest {
  protected:
    ClickStepTest() {
        auto& canvas = testing_support::AddCanvas(runtime(), "Canvas");
        // A position and a size: the centre, where the click goes, is at (200, 140), well inside
        // the cover's 800 by 600.
        auto& element =
            testing_support::AddElement(canvas.object(), "GoButton", {{100, 100}, {200, 80}});
        element.object().AddComponent<engine::Image>();
        auto& button = element.object().AddComponent<engine::Button>();
        button.operation = "Go";
        button.onClick().AddListener([this] { ++clicks; });
        // Over the button's centre, as a panel opened on top of a screen would be.
        cover =
            &testing_support::AddElement(canvas.object(), "Cover", {{0, 0}, {800, 600}}).object();
        cover->AddComponent<engine::Image>();
        cover->SetActive(false);
    }

    int clicks = 0;
    engine::Object* cover = nullptr;
};

TEST_F(ClickStepTest, ClicksTheButtonThroughThePointer) {
    app::ScriptedDriver driver;
    ASSERT_TRUE(driver.Parse("click Go; click Go"));
    ASSERT_TRUE(Drive(driver, 1));
    EXPECT_TRUE(driver.finished());
    EXPECT_EQ(clicks, 2) << "one click a frame";
    EXPECT_EQ(log().Count(engine::LogLevel::Info, "Script clicked Go"), 2);
}

TEST_F(ClickStepTest, WaitsWhileCoveredAndFailsWhenItStaysSo) {
    cover->SetActive(true);
    app::ScriptedDriver pressed;
    ASSERT_TRUE(pressed.Parse("press Go"));
    ASSERT_TRUE(Drive(pressed, 1));
    // This press is part of the total, so the one click that gets through later brings it to 2.
    EXPECT_EQ(clicks, 1) << "a press reaches a covered button, a click does not";

    app::ScriptedDriver waiting;
    ASSERT_TRUE(waiting.Parse("click Go"));
    // Two seconds are less than the step's timeout, so the step is still waiting and has not
    // failed.
    ASSERT_TRUE(Drive(waiting, 2));
    EXPECT_FALSE(waiting.finished());
    cover->SetActive(false);
    ASSERT_TRUE(Drive(waiting, 1));
    EXPECT_TRUE(waiting.finished());
    EXPECT_EQ(clicks, 2);

    cover->SetActive(true);
    app::ScriptedDriver failing;
    ASSERT_TRUE(failing.Parse("click Go"));
    // One second more than a step may wait, so the driver must have given up by then.
    EXPECT_FALSE(Drive(failing, app::ScriptedDriver::kStepTimeout + 1));
    EXPECT_EQ(failing.failure(), "the button for 'Go' stayed covered where it would be clicked");
    EXPECT_EQ(clicks, 2);

    app::ScriptedDriver missing;
    // Parsing does not know which buttons exist, so the unknown name is accepted here and fails
    // only once the wait runs out.
    ASSERT_TRUE(missing.Parse("click Nothing"));
    EXPECT_FALSE(Drive(missing, app::ScriptedDriver::kStepTimeout + 1));
    EXPECT_EQ(missing.failure(), "no button for 'Nothing' appeared");
}

TEST(ClickStep, NeedsAnOperation) {
    app::ScriptedDriver driver;
    const engine::Status parsed = driver.Parse("click");
    EXPECT_FALSE(parsed);
    EXPECT_EQ(parsed.error(), "unknown script step: 'click'");
}

}  // namespace
