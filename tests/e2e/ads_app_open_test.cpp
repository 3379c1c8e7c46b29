// The app-open ad the network shows by itself as soon as it loads at start-up, in the program's
// own session over the ads sandbox: whether the user keeps it up past the moment the menu's banner
// matures or it cannot be shown at all, no banner is visible over it, the banner comes back once
// it is gone, and the controller is left free for the screens' next full-screen ad.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_controller.h"
#include "app/simulate/ads_record.h"
#include "support/ads_session.h"
#include "support/session_run.h"
#include "support/temp_folder.h"

namespace {

using Halvane::Ads::AdsController;

struct Case {
    const char* name;
    const char* appOpenUnit;  // the sandbox's behaviour of the app-open ad unit
    int appOpenImpressions;
};

class AdsAppOpen : public testing::TestWithParam<Case> {};

TEST_P(AdsAppOpen, NoBannerShowsOverTheStartUpAdAndTheControllerIsFreeAfterIt) {
    const Case& c = GetParam();
    testing_support::TempFolder files;
    testing_support::SessionRun run;
    testing_support::StartWithAds(run, files,
                                  R"({"HideBannersOnFullScreenAd": -1, "IntAdTimes": "0,0",
                                      "adMobAppOpen": "open-unit"})",
                                  std::string(R"({"otherUnits": {"user": {"action": "close",
                                                 "afterSeconds": 4}}, "units": {"open-unit": )") +
                                      c.appOpenUnit + "}}");
    run.Run(40);  // the start-up ad, the menu's banner, and the banner back after the ad

    auto* controller = AdsController::Existing();
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(controller->IsFullScreenAdUp());
    EXPECT_FALSE(controller->WasDisplayingAd()) << "the return to the app may show ads again";
    std::vector<AdsResult> heard;
    controller->ShowInterstitial([&heard](AdsResult result) { heard.push_back(result); }, false);
    run.Run(10);
    EXPECT_EQ(heard, std::vector<AdsResult>{AdsResult::Finished});
    run.End();

    const auto record = simulate::AdsRecord::Read(run.dataFolder() / "ads.jsonl");
    EXPECT_EQ(record.Count("appOpen"), c.appOpenImpressions);
    EXPECT_EQ(record.Count("interstitial"), 1);
    EXPECT_EQ(record.BannersOverFullScreen(), std::vector<std::string>{});
    EXPECT_EQ(record.PacingViolations(0), std::vector<std::string>{});
    // Between the start-up ad (if it showed) and the interstitial asked for at 40 s.
    double startUpAdGone = 0;
    double interstitialShown = 0;
    for (const auto& ad : record.fullScreen) {
        if (ad.format == "appOpen") startUpAdGone = ad.closed.value_or(1e9);
        if (ad.format == "interstitial") interstitialShown = ad.shown;
    }
    bool bannerAfter = false;
    for (const auto& banner : record.banners) {
        bannerAfter = bannerAfter || (banner.format == "banner" && banner.from > startUpAdGone &&
                                      banner.from < interstitialShown);
    }
    EXPECT_TRUE(bannerAfter) << "the menu's banner is on screen once the start-up ad is gone";
}

const Case kCases[] = {
    // Kept up well past the 5 s the menu's banner request needs to mature.
    {"HeldUpPastTheMenusBanner",
     R"({"format": "appOpen", "user": {"action": "close", "afterSeconds": 12}})", 1},
    {"CannotBeShown",
     R"({"format": "appOpen", "presentError": {"code": 1, "message": "The ad could not be shown."}})",
     0},
};

INSTANTIATE_TEST_SUITE_P(StartUp, AdsAppOpen, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& test) {
                             return std::string(test.param.name);
                         });

}  // namespace
