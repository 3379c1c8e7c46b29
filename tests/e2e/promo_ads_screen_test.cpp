// The promotion panel hears of full-screen ads through the ads controller of the program's own
// session: the calls it is handed are the controller's, not the stand-ins that never say an ad is
// up.

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "ads/ads_controller.h"
#include "promo/ads_screen.h"
#include "support/session_run.h"
#include "support/temp_folder.h"

namespace {

TEST(PromoAdsScreen, ThePanelIsToldWhileTheControllersInterstitialCoversTheScreen) {
    testing_support::TempFolder files;
    const auto remote = files.path() / "remote.json";
    // Banners and screens step aside around every full-screen ad; an interstitial may show at once.
    std::ofstream(remote) << R"({"HideBannersOnFullScreenAd": -1, "IntAdTimes": "0,0"})";
    testing_support::SessionRun run;
    app::Options options;
    options.remoteConfig = remote;
    run.Start(options);
    run.Run(15);  // remote values in, the network started, an interstitial loaded, start ads gone

    std::vector<bool> heard;
    const int key = 0;
    Quorvex::SelfCrossPromo::CurrentAdsScreen().AddTempAdListener(
        &key, [&heard](bool noOtherAd) { heard.push_back(noOtherAd); });
    ASSERT_EQ(heard, std::vector<bool>{true}) << "told at once: nothing covers the screen";

    auto* controller = Halvane::Ads::AdsController::Existing();
    ASSERT_NE(controller, nullptr);
    controller->ShowInterstitial(nullptr, false);
    run.Run(20);  // the sandbox's user closes it after a few seconds; listeners told 6.3 s later
    ASSERT_GE(heard.size(), 3u);
    EXPECT_FALSE(heard[1]) << "the ad covers the screen";
    EXPECT_TRUE(heard.back()) << "and is gone";
    const std::size_t told = heard.size();

    Quorvex::SelfCrossPromo::CurrentAdsScreen().RemoveTempAdListener(&key);
    controller->ShowInterstitial(nullptr, false);
    run.Run(20);
    EXPECT_EQ(heard.size(), told) << "a removed listener hears nothing more";
}

}  // namespace
