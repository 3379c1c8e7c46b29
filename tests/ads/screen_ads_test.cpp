// The screens' other ads components: the rectangle banner that shows from a screen's second
// opening and takes the top banner down while it shows, the interstitial trigger that the time
// gate paces, and the demonstration panel's readiness captions.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ads_controller.h"
#include "ads/banner_run.h"
#include "ads/networks/fake_ads_sdk.h"
#include "ads/react_banner.h"
#include "ads/show_interstitial.h"
#include "ads/use_of_ads.h"
#include "remote/remote_config_manager.h"

namespace {

using Halvane::Ads::ReactBanner;
using Halvane::Ads::ReactBannerHide;
using Strings = std::vector<std::string>;

class ScreenAds : public ads_testing::BannerRun {
  protected:
    ScreenAds() { ads_sdk::Install(sdk); }
    ~ScreenAds() override { ads_sdk::Install(nullptr); }

    // The controller, once the remote values are in; ExtraBanners -1 keeps the top banner down
    // while the rectangle shows.
    Halvane::Ads::AdsController& Ready(std::int64_t extraBanners = 1) {
        Halvane::RemoteData::RemoteConfigManager::Instance();
        selection.loader().values["adMobRectBannerId"] = std::string("rect");
        selection.loader().values["ExtraBanners"] = extraBanners;
        selection.loader().Report(true, 1);
        return Controller();
    }
    // Lets the SDK deliver and the runner run, past the rectangle's tenth of a second.
    void Settle() {
        for (int round = 0; round < 8; ++round) {
            sdk->Deliver();
            Frame();
        }
    }
    template <class T>
    T& OnNewObject(const std::string& name, bool active = true) {
        engine::Object& object = runtime().CreateObject(name);
        object.SetActive(false);
        auto& component = object.AddComponent<T>();
        object.SetActive(active);
        return component;
    }
    bool RectangleVisible() { return !sdk->banners.empty() && sdk->banners.back()->visible; }

    std::shared_ptr<ads_testing::FakeSdk> sdk = std::make_shared<ads_testing::FakeSdk>();
};

TEST_F(ScreenAds, TheRectangleShowsFromTheSecondOpeningAndStandsAlone) {
    auto& controller = Ready(-1);
    auto& screen = OnNewObject<ReactBanner>("Screen");
    Settle();
    ASSERT_NE(ReactBanner::Banner(), nullptr);  // made by the first opening, loading
    EXPECT_FALSE(RectangleVisible());
    screen.object().SetActive(false);
    controller.ShowBanner(true);
    Run(6);
    ASSERT_TRUE(network->showing);

    screen.object().SetActive(true);
    Settle();
    EXPECT_TRUE(RectangleVisible());
    EXPECT_TRUE(ReactBanner::IsReactBannerVisible());
    EXPECT_FALSE(network->showing);  // the top banner is taken down for it
    EXPECT_EQ(controller.showBannerRequestTime, -1);
    // Closing asks for the top banner again, which shows 5 s later.
    screen.object().SetActive(false);
    EXPECT_FALSE(RectangleVisible());
    Run(5.3);
    EXPECT_TRUE(network->showing);
}

TEST_F(ScreenAds, WithExtraBannersTheTopBannerStaysBesideTheRectangle) {
    auto& controller = Ready(1);
    auto& screen = OnNewObject<ReactBanner>("Screen");
    Settle();
    screen.object().SetActive(false);
    Run(6);
    ASSERT_TRUE(network->showing);
    screen.object().SetActive(true);
    Settle();
    EXPECT_TRUE(RectangleVisible());
    EXPECT_TRUE(network->showing);
    EXPECT_NE(controller.showBannerRequestTime, -1);
}

TEST_F(ScreenAds, AnOverlayHidesTheRectangleAndAFullScreenAdKeepsItDown) {
    Ready();
    auto& screen = OnNewObject<ReactBanner>("Screen");
    Settle();
    screen.object().SetActive(false);
    screen.object().SetActive(true);
    Settle();
    ASSERT_TRUE(RectangleVisible());
    auto& overlay = OnNewObject<ReactBannerHide>("Overlay");
    EXPECT_FALSE(RectangleVisible());
    overlay.object().SetActive(false);
    EXPECT_TRUE(RectangleVisible());
    screen.tempShowHideAd(false);
    EXPECT_FALSE(RectangleVisible());
    screen.tempShowHideAd(true);
    EXPECT_FALSE(RectangleVisible());  // back only with the screen's next opening
}

TEST_F(ScreenAds, TheTriggerAsksAtEachOpeningAndTheGateDecides) {
    auto& controller = Ready();
    controller.InterstitialAdsTime = 30;
    network->interstitialLoaded = true;
    auto& trigger = OnNewObject<Halvane::Ads::ShowInterstitial>("Panel", false);
    trigger.useAtEnable = true;
    Calls();
    for (int opening = 0; opening < 3; ++opening) {
        trigger.object().SetActive(true);
        Run(1);
        trigger.object().SetActive(false);
        network->interstitialLoaded = true;
    }
    EXPECT_EQ(Calls(), Strings{"interstitial"});
}

TEST_F(ScreenAds, TheDemoPanelsCaptionsSayWhatIsReadyNow) {
    auto& controller = Ready();
    auto& demo = OnNewObject<Halvane::Ads::UseOfAds>("Demo");
    EXPECT_EQ(Halvane::Ads::UseOfAds::InterstitialLabel(), "ShowInterstitialFalse");
    EXPECT_EQ(Halvane::Ads::UseOfAds::RewardLabel(), "ShowReward, False");
    network->interstitialLoaded = true;
    Frame();
    EXPECT_EQ(Halvane::Ads::UseOfAds::InterstitialLabel(), "ShowInterstitialTrue");
    // Its first opening restarts the banner request; its banner buttons withdraw and ask again.
    EXPECT_NE(controller.showBannerRequestTime, -1);
    (void)demo;
    std::vector<engine::Button*> buttons = runtime().FindObjectsOfType<engine::Button>();
    ASSERT_EQ(buttons.size(), 4u);
    for (engine::Button* button : buttons) {
        if (button->operation == "HideBanners") button->Click();
    }
    EXPECT_EQ(controller.showBannerRequestTime, -1);
}

}  // namespace
