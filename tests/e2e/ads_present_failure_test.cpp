// A loaded full-screen ad that the ads SDK then cannot put on the screen, in the program's own
// session over the ads sandbox: its caller hears Failed once, and the controller is left free, so
// that the screens' next full-screen ad shows instead of being refused for the rest of the run.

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
    const char* format;  // the one that cannot be shown
    const char* unit;    // its ad unit, the one the remote values name by default
    const char* other;   // the format asked for next
};

class AdsPresentFailure : public testing::TestWithParam<Case> {};

void Ask(AdsController& controller, const std::string& format, std::vector<AdsResult>& heard) {
    auto callback = [&heard](AdsResult result) { heard.push_back(result); };
    if (format == "rewarded") {
        controller.ShowRewardAd(callback, false);
    } else {
        controller.ShowInterstitial(callback, false);
    }
}

TEST_P(AdsPresentFailure, TheCallerHearsFailedOnceAndTheNextAdShows) {
    const Case& c = GetParam();
    testing_support::TempFolder files;
    testing_support::SessionRun run;
    testing_support::StartWithAds(
        run, files, R"({"HideBannersOnFullScreenAd": -1, "IntAdTimes": "0,0", "adMobAppOpen": ""})",
        std::string(R"({"otherUnits": {"user": {"action": "close", "afterSeconds": 4}},
                        "units": {")") +
            c.unit + R"(": {"format": ")" + c.format + R"(", "presentError": {"code": 1,
                        "message": "The ad could not be shown."}}}})");
    run.Run(15);  // remote values in, the network started, its ads loaded
    auto* controller = AdsController::Existing();
    ASSERT_NE(controller, nullptr);

    std::vector<AdsResult> heard;
    Ask(*controller, c.format, heard);
    run.Run(5);
    EXPECT_EQ(heard, std::vector<AdsResult>{AdsResult::Failed});
    EXPECT_FALSE(controller->IsFullScreenAdUp());
    EXPECT_FALSE(controller->WasDisplayingAd());

    std::vector<AdsResult> next;
    Ask(*controller, c.other, next);
    run.Run(1);
    EXPECT_TRUE(controller->IsFullScreenAdUp()) << c.other << " is on the screen";
    run.Run(10);
    EXPECT_EQ(heard.size(), 1u) << "told once";
    run.End();

    const auto record = simulate::AdsRecord::Read(run.dataFolder() / "ads.jsonl");
    EXPECT_EQ(record.Count(c.format), 0);
    EXPECT_EQ(record.Count(c.other), 1);
    EXPECT_EQ(record.BannersOverFullScreen(), std::vector<std::string>{});
}

const Case kCases[] = {
    {"rewarded", "ca-app-pub-7306144025638122/4183650057", "interstitial"},
    {"interstitial", "ca-app-pub-7306144025638122/4183650065", "rewarded"},
};

INSTANTIATE_TEST_SUITE_P(FullScreen, AdsPresentFailure, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& test) {
                             return std::string(test.param.format);
                         });

}  // namespace
