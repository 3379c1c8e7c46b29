// The banner's height on phone and tablet screens, and the panels it pushes down: moved by that
// height on registration, restored when ads are removed.

#include <gtest/gtest.h>

#include "ads/ads_controller.h"
#include "ads/banner_run.h"
#include "ads/screen_utils.h"

namespace {

using Halvane::Ads::ScreenUtils;

class BannerLayout : public ads_testing::BannerRun {};

TEST_F(BannerLayout, TheBannersHeightFollowsTheScreensSizeAndDensity) {
    const struct Case {
        int width, height;
        float dpi;
        float size;  // layout units of an interface scaled against 1920 × 1080
    } cases[] = {
        {1920, 1080, 160, 130},                  // 1080 dp tall: a tablet's 130
        {2400, 1080, 420, 90 * 2.625f / 1.16f},  // 411 dp: a large phone's 90, about 203.66
        {1280, 720, 320, 129},                   // 360 dp: a phone's 43
        {1280, 720, 0, 90 / (2000.0f / 3000)},   // no density reported: one dp per pixel
        {800, 400, 160, 43 / 0.4f},              // exactly 400 dp: still a phone's
        {2560, 1600, 160, 130 / (4160.0f / 3000)},
    };
    for (const Case& c : cases) {
        Restart();
        auto& controller = Controller(c.width, c.height, c.dpi);
        EXPECT_NEAR(controller.bannerSize, c.size, 0.01f)
            << c.width << "x" << c.height << " at " << c.dpi << " dpi";
    }
    EXPECT_NEAR(ScreenUtils::DpxRatio(0), 1, 0);
    EXPECT_NEAR(ScreenUtils::DpxRatio(480), 3, 1e-6);
}

TEST_F(BannerLayout, PanelsArePushedDownByTheBannerAndRestoredWhenAdsGo) {
    auto& controller = Controller(1920, 1080, 160);  // a banner of 130
    auto& stretched = Panel("Main", true);
    auto& fixed = Panel("Fixed", false, 1000);
    controller.AddMainPanel(stretched, 10, true);
    controller.AddMainPanel(fixed, 0, false);
    // The stretched panel's top edge comes down by the banner and its gap, its bottom stays.
    EXPECT_FLOAT_EQ(stretched.sizeDelta.y, -140);
    EXPECT_FLOAT_EQ(stretched.anchoredPosition.y, -70);
    EXPECT_FLOAT_EQ(stretched.CanvasRect().max().y, stretched.ParentSize().y - 140);
    EXPECT_FLOAT_EQ(stretched.CanvasRect().min.y, 0);
    // The fixed one hangs 130 below its parent's top, 870 tall.
    EXPECT_FLOAT_EQ(fixed.CanvasRect().max().y, fixed.ParentSize().y - 130);
    EXPECT_FLOAT_EQ(fixed.size().y, 870);

    controller.MakeAdsFree();
    EXPECT_FLOAT_EQ(controller.bannerSize, 0);
    EXPECT_FLOAT_EQ(stretched.sizeDelta.y, -10);  // only its own gap is left
    EXPECT_FLOAT_EQ(stretched.anchoredPosition.y, -5);
    EXPECT_FLOAT_EQ(fixed.size().y, 1000);
}

// The banner's height is in units of an interface scaled against 1920 × 1080; a panel on a
// canvas scaled against another screen moves by the same pixels in its own units: the phone's
// 43 dp, 86 pixels at 320 dpi, whatever the canvas.
TEST_F(BannerLayout, APanelOnACanvasOfAnotherReferenceMovesByTheSamePixels) {
    const struct Case {
        int width, height;
        float dpi;
        engine::Vector2 reference;
        float units;  // the panel's own units the banner takes
    } cases[] = {
        {1280, 720, 320, {1920, 1080}, 129},         // 86 pixels, 2/3 pixel a unit
        {1280, 720, 320, {1280, 720}, 86},           // 86 pixels, a pixel a unit
        {1920, 1080, 160, {1280, 720}, 130 / 1.5f},  // 130 pixels, 1.5 pixels a unit
    };
    for (const Case& c : cases) {
        Restart();
        auto& controller = Controller(c.width, c.height, c.dpi);
        auto& panel = Panel("Main", true, 0, c.reference);
        auto& strip = Panel("Strip", false, 50, c.reference);
        controller.AddMainPanel(panel, 10, true);
        controller.AddBannerPanel(strip);
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) +
                                 " on a canvas for " + std::to_string(c.reference.x);
        EXPECT_NEAR(panel.sizeDelta.y, -(10 + c.units), 0.01f) << what;
        EXPECT_NEAR(strip.sizeDelta.y, c.units, 0.01f) << what;
        const float pixelsPerUnit = panel.rootCanvas()->scale();
        EXPECT_NEAR(strip.sizeDelta.y * pixelsPerUnit,
                    controller.bannerSize * ScreenUtils::ScaleRatio(), 0.01f)
            << what;
    }
}

TEST_F(BannerLayout, StripsShowOnlyWhileTheBannerHasSpace) {
    auto& controller = Controller(1280, 720, 320);  // a banner of 129
    auto& strip = Panel("Strip", false, 50);
    controller.AddBannerPanel(strip);
    EXPECT_TRUE(strip.object().activeSelf());
    EXPECT_FLOAT_EQ(strip.sizeDelta.y, 129);
    EXPECT_FLOAT_EQ(strip.anchoredPosition.y, -129);
    controller.MakeAdsFree();
    EXPECT_FALSE(strip.object().activeSelf());
}

TEST_F(BannerLayout, APanelRegisteredTwiceIsOneEntryWithTheLaterValues) {
    auto& controller = Controller(1920, 1080, 160);
    auto& panel = Panel("Main", true);
    controller.AddMainPanel(panel, 10, true);
    controller.AddMainPanel(panel, 30, true);
    ASSERT_EQ(controller.mainPanel.size(), 1u);
    EXPECT_FLOAT_EQ(controller.mainPanel[0].extraSpace, 30);
    EXPECT_FLOAT_EQ(panel.sizeDelta.y, -160);
    controller.RemoveMainPanel(panel);
    EXPECT_TRUE(controller.mainPanel.empty());
    // A panel destroyed without unregistering is passed over.
    auto& gone = Panel("Gone", true);
    controller.AddMainPanel(gone, 0, true);
    runtime().Destroy(gone.object());
    Frame();
    controller.UpdateBannerSize();
    EXPECT_EQ(controller.mainPanel.size(), 1u);
}

}  // namespace
