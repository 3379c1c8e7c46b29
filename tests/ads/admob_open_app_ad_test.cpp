// The app-open trigger on the return to the app: an app-open ad when one is ready, else an extra
// interstitial; nothing within 32 s of the last attempt, on the return from one of the game's
// own ads, or while memory is short.

#include "ads/admob_open_app_ad.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ads_controller.h"
#include "ads/scripted_full_screen_network.h"
#include "remote/remote_config_test_loader.h"
#include "support/engine_fixture.h"
#include "world/memory_advisor.h"

namespace {

using Halvane::Ads::AdsController;
using State = Halvane::Quality::MemoryAdvisor::MemoryState;

class OpenAppAd : public testing_support::EngineTest {
  protected:
    OpenAppAd() {
        controller = AdsController::Instance();
        selection.loader().Report(true, 1);
        auto scripted = std::make_unique<ads_testing::ScriptedFullScreenNetwork>();
        network = scripted.get();
        controller->UseNetworks(std::move(scripted), nullptr);
        runtime()
            .CreateObject("AdmobOpenAppAd")
            .AddComponent<Halvane::Ads::AdNetworks::AdmobOpenAppAd>();
        Step();
    }
    // Away and back, as a phone's user leaves the game; what came on screen on the return.
    std::vector<std::string> Return() {
        const std::size_t before = network->shown.size();
        runtime().SetAppPaused(true);
        Run(1);
        runtime().SetAppPaused(false);
        Run(0.5);
        std::vector<std::string> formats;
        for (std::size_t i = before; i < network->shown.size(); ++i) {
            formats.push_back(network->shown[i].format);
        }
        return formats;
    }

    testing_support::HandLoaderSelection selection;
    AdsController* controller = nullptr;
    ads_testing::ScriptedFullScreenNetwork* network = nullptr;
};

using Formats = std::vector<std::string>;

TEST_F(OpenAppAd, AReturnShowsAnAppOpenAdAtMostEvery32Seconds) {
    network->appOpenLoaded = true;
    Run(2);
    EXPECT_EQ(Return(), Formats{"appOpen"});
    network->Close(AdsResult::Finished);
    Run(10);
    EXPECT_EQ(Return(), Formats{}) << "within 32 s of the last attempt";
    Run(25);
    EXPECT_EQ(Return(), Formats{"appOpen"});
}

TEST_F(OpenAppAd, WithoutAnAppOpenAdTheReturnAsksForAnExtraInterstitial) {
    network->appOpenLoaded = false;
    Run(40);
    EXPECT_EQ(Return(), Formats{"interstitial"});
}

TEST_F(OpenAppAd, NothingShowsOnTheReturnFromTheGamesOwnAdOrUnderShortMemory) {
    network->appOpenLoaded = true;
    Run(2);
    controller->ShowInterstitial(nullptr, false);
    Run(0.5);
    network->Close(AdsResult::Finished);
    EXPECT_EQ(Return(), Formats{}) << "closed less than 3 s ago";
    Run(40);
    Halvane::Quality::MemoryAdvisor::Instance()->memoryState = State::ApproachingLimit;
    EXPECT_EQ(Return(), Formats{});
}

}  // namespace
