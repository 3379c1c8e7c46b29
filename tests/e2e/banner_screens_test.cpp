// The main menu of a whole headless session on phone screens (--screen, --dpi): its banner shows
// at the top, the menu's panel is pushed down by the banner's height for that screen, and the
// strip behind the banner fills that room.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_controller.h"
#include "app/options.h"
#include "engine/ui/pointer.h"
#include "platform/engine.h"
#include "support/session_run.h"
#include "support/temp_folder.h"

namespace {

TEST(BannerScreens, TheMenuMakesRoomForTheBannerOfEachScreen) {
    const struct Case {
        int width, height;
        float dpi;
        float space;  // the banner's height in the menu's layout units (a 1280 × 720 canvas)
    } cases[] = {
        {1280, 720, 320, 86},        // 43 dp, 86 pixels, a pixel a unit
        {2400, 1080, 420, 140.87f},  // 90 dp, 236.25 pixels, 1.677 pixels a unit
        {1920, 1080, 160, 86.67f},   // 130 dp, 130 pixels, 1.5 pixels a unit
        {1280, 720, 0, 90},          // no density reported: 90 dp of a 720 dp tall screen
    };
    for (const Case& c : cases) {
        testing_support::SessionRun run;
        app::Options options;
        options.headless = true;
        options.screenWidth = c.width;
        options.screenHeight = c.height;
        options.dpi = c.dpi;
        run.Start(options);
        run.RunUntil(
            [&] {
                auto* controller = Halvane::Ads::AdsController::Existing();
                return controller && controller->bannerToggled;
            },
            30);
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                                 std::to_string(c.dpi) + " dpi";
        engine::RectTransform* panel = nullptr;
        engine::RectTransform* backing = nullptr;
        for (auto* rect : run.runtime().FindObjectsOfType<engine::RectTransform>()) {
            if (rect->object().name() == "MainPanel") panel = rect;
            if (rect->object().name() == "BannerBacking") backing = rect;
        }
        ASSERT_NE(panel, nullptr) << what;
        EXPECT_NEAR(panel->sizeDelta.y, -c.space, 0.01f) << what;
        EXPECT_NEAR(panel->anchoredPosition.y, -c.space / 2, 0.01f) << what;
        ASSERT_NE(backing, nullptr) << what;
        EXPECT_TRUE(backing->object().activeInHierarchy()) << what;
        EXPECT_NEAR(backing->size().y, c.space, 0.01f) << what;
        EXPECT_NEAR(backing->CanvasRect().min.y, backing->ParentSize().y - c.space, 0.01f) << what;
        EXPECT_EQ(run.runtime().application().screenWidth(), c.width) << what;
        run.End();
        // The banner was shown, as the sandbox's record says.
        EXPECT_NE(testing_support::ReadFile(run.dataFolder() / "ads.jsonl")
                      .find("\"call\":\"Show\",\"format\":\"banner\""),
                  std::string::npos)
            << what;
    }
}

// The gun screen at 720p with its banner up: the title clears the banner's room and sits above
// the gun and its stats.
TEST(BannerScreens, TheGunScreensTitleClearsTheBannerAndTheGun) {
    testing_support::SessionRun run;
    app::Options options;
    options.headless = true;
    run.Start(options);
    const auto shown = [&run](const char* scene) {
        auto* controller = Halvane::Ads::AdsController::Existing();
        return run.runtime().activeScene() && run.runtime().activeScene()->name() == scene &&
               controller && controller->bannerToggled;
    };
    run.RunUntil([&] { return shown("MainMenu"); }, 60);
    ASSERT_TRUE(shown("MainMenu"));
    ASSERT_TRUE(engine::PressOperation(run.runtime(), "Play"));
    run.RunUntil([&] { return shown("GunSelection"); }, 10);
    ASSERT_TRUE(shown("GunSelection"));
    run.Run(1);
    engine::RectTransform* title = nullptr;
    engine::RectTransform* backing = nullptr;
    std::vector<engine::RectTransform*> below;
    for (auto* rect : run.runtime().FindObjectsOfType<engine::RectTransform>()) {
        const std::string& name = rect->object().name();
        if (name == "Title" && rect->object().parent() &&
            rect->object().parent()->name() == "GunContent")
            title = rect;
        if (name == "BannerBacking") backing = rect;
        if (name == "GunStage" || name == "Stats") below.push_back(rect);
    }
    ASSERT_NE(title, nullptr);
    ASSERT_NE(backing, nullptr);
    ASSERT_EQ(below.size(), 2u);
    EXPECT_TRUE(backing->object().activeInHierarchy());
    EXPECT_LE(title->CanvasRect().max().y, backing->CanvasRect().min.y + 0.01f);
    for (auto* rect : below) {
        EXPECT_GE(title->CanvasRect().min.y, rect->CanvasRect().max().y) << rect->object().name();
    }
    run.End();
}

}  // namespace
