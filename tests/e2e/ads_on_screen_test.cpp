// What the window is handed of the sandbox's ads: a banner that comes up while a full-screen ad
// shows is handed beneath it, so that it is never drawn over the ad.

#include <gtest/gtest.h>

#include <memory>

#include "app/ads_on_screen.h"
#include "support/ads_sandbox_run.h"

namespace {

TEST(AdsOnScreen, ABannerShownDuringAFullScreenAdLiesBeneathIt) {
    testing_support::SandboxRun run(R"({"units": {"i": {"user": {"action": "wait"}}}})");
    std::shared_ptr<ads_sdk::InterstitialAd> interstitial;
    run.sdk().LoadInterstitial("i", {}, [&](auto loaded, const auto&) { interstitial = loaded; });
    run.Run(1);
    ASSERT_TRUE(interstitial);
    interstitial->Show();
    run.Run(0.5);
    const auto banner = run.sdk().CreateBannerView("b", ads_sdk::kBanner, ads_sdk::AdPosition::Top);
    banner->Load({});
    run.Run(1);
    banner->Show();
    run.Run(0.1);
    const render::AdsState state = app::AdsOnScreen(run.sdk());
    ASSERT_EQ(state.shown.size(), 2u);
    EXPECT_EQ(state.shown[0].kind, render::AdOnScreen::Kind::Banner);
    EXPECT_EQ(state.shown[1].kind, render::AdOnScreen::Kind::FullScreen);
}

}  // namespace
