/*
 * Checks where an ad is drawn on a screen of a given pixel size and which ad takes the input.
 * Sizes and coordinates go in as dp and come out as pixel rectangles with y growing upward, while
 * an ad's own coordinates count from the top left.
 */
#include "render/ad_overlay.h"

#include <gtest/gtest.h>

#include "support/ui_scene.h"

namespace {

using ads_sdk::AdPosition;
using render::AdOnScreen;

constexpr int kWidth = 1280, kHeight = 720;  // 2 pixels a dp

TEST(AdOverlay, ABannerSitsAtItsAnchorOrAtItsCoordinatesInDp) {
    struct Case {
        bool anchored;
        AdPosition position;
        int x, y;
        int widthDp, heightDp;
        engine::Rect expected;  // y up from the bottom
    };
    // First row: 350 dp is 700 pixels, centred at (1280 - 700) / 2 = 290, with the lower edge at
    // 720 - 100 = 620. Last row: 30 dp from the top is 60 pixels, so the lower edge is at 720 - 60
    // - 500 = 160.
    const Case cases[] = {
        {true, AdPosition::Top, 0, 0, 350, 50, {{290, 620}, {700, 100}}},
        {true, AdPosition::Bottom, 0, 0, 350, 0, {{290, 0}, {700, 100}}},  // height not chosen yet
        {true, AdPosition::TopLeft, 0, 0, 300, 250, {{0, 220}, {600, 500}}},
        {true, AdPosition::BottomRight, 0, 0, 300, 250, {{680, 0}, {600, 500}}},
        {true, AdPosition::Center, 0, 0, 300, 250, {{340, 110}, {600, 500}}},
        {false, AdPosition::Top, 40, 30, 300, 250, {{80, 160}, {600, 500}}},
    };
    for (const Case& c : cases) {
        AdOnScreen ad;
        ad.kind = AdOnScreen::Kind::Banner;
        ad.anchored = c.anchored;
        ad.position = c.position;
        ad.x = c.x;
        ad.y = c.y;
        ad.widthDp = c.widthDp;
        ad.heightDp = c.heightDp;
        EXPECT_EQ(render::BannerRect(ad, kWidth, kHeight), c.expected)
            << static_cast<int>(c.position) << " anchored " << c.anchored;
    }
}

TEST(AdOverlay, TheCloseButtonIsInTheTopRightCornerAndOnlyAFullScreenAdTakesInput) {
    const engine::Rect button = render::CloseButtonRect(kWidth, kHeight);
    // Bounds on the lower left corner, so the whole button lies in the last fifth each way: x over
    // 1024, y over 576.
    EXPECT_GT(button.min.x, kWidth * 0.8f);
    EXPECT_GT(button.min.y, kHeight * 0.8f);
    EXPECT_LE(button.max().x, kWidth);
    EXPECT_LE(button.max().y, kHeight);

    render::AdsState ads;
    ads.shown.push_back({.kind = AdOnScreen::Kind::Banner});
    EXPECT_EQ(render::FullScreenAd(ads), nullptr);
    ads.shown.push_back({.kind = AdOnScreen::Kind::FullScreen, .adUnitId = "top"});
    ASSERT_NE(render::FullScreenAd(ads), nullptr);
    EXPECT_EQ(render::FullScreenAd(ads)->adUnitId, "top");
}

}  // namespace
