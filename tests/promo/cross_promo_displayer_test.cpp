// The promotion panel on the virtual clock: what it shows, its store link, its steps aside for
// full-screen ads and its switching off for good.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "promo/ads_screen.h"
#include "promo/cross_promo_controller.h"
#include "promo/cross_promo_item_displayer.h"
#include "promo/promo_fixture.h"

namespace {

namespace promo = Quorvex::SelfCrossPromo;

// Builds a promotion panel on a virtual clock and checks what is visible, what a click opens and
// what outlasts a restart. ShowPanel installs the fake ads screen, loads a remote configuration
// without values, then activates the controller and after it the panel. A test calls Run next,
// since the list and the icon need clock time before the panel appears. FullScreenAd plays the ads
// controller by calling the listener registered through the ads screen, which FakeAds keeps along
// with a count of banner hidings.
class CrossPromoDisplayerTest : public testing_support::PromoTest {
  protected:
    // The ads controller as the panel sees it: the test says when a full-screen ad covers the
    // screen.
    // Shared with the calls, which the runtime may make while the test is torn down.
    struct FakeAds {
        // Empty until a listener is added and again once it is removed. Its argument is true while
        // the screen is free and false while an ad covers it.
        std::function<void(bool)> listener;
        int bannerHidden = 0;
    };
    void FakeAdsController() {
        promo::AdsScreen screen;
        screen.AddTempAdListener = [ads = ads](const void*, std::function<void(bool)> listener) {
            ads->listener = std::move(listener);
            ads->listener(true);
        };
        screen.RemoveTempAdListener = [ads = ads](const void*) { ads->listener = nullptr; };
        screen.ForcefullyHideBanner = [ads = ads] { ++ads->bannerHidden; };
        promo::SetAdsScreen(std::move(screen));
    }
    void FullScreenAd(bool covers) {
        // Calling an empty std::function throws, so a missing registration fails here instead. The
        // assertion leaves this helper only; the test itself goes on.
        ASSERT_TRUE(ads->listener);
        ads->listener(!covers);
    }

    // The controller with `descriptor` built in, and a panel on the screen.
    promo::CrossPromoItemDisplayer& ShowPanel(const std::string& descriptor) {
        FakeAdsController();
        LoadRemote({});
        // Scene data is in place before the controller is created, as a scene builds it.
        engine::Object& controller = runtime().CreateObject("CrossPromoController");
        controller.SetActive(false);
        controller.AddComponent<promo::CrossPromoController>().defaultJSON = descriptor;
        controller.SetActive(true);
        engine::Object& holder = runtime().CreateObject("CrossPromo");
        // The panel follows the same order: its fields are filled while the holder is inactive,
        // and activation comes last, with the controller already active.
        holder.SetActive(false);
        auto& displayer = holder.AddComponent<promo::CrossPromoItemDisplayer>();
        engine::Object& panel = holder.CreateChild("Panel");
        displayer.mainPanel = panel.ref();
        displayer.title =
            panel.CreateChild("Title").AddComponent<engine::Text>().ref<engine::Text>();
        displayer.image =
            panel.CreateChild("Icon").AddComponent<engine::Image>().ref<engine::Image>();
        displayer.playButton =
            panel.CreateChild("Play").AddComponent<engine::Button>().ref<engine::Button>();
        displayer.getOnGoogle = panel.CreateChild("Badge").ref();
        holder.SetActive(true);
        return displayer;
    }
    bool PanelShown(const promo::CrossPromoItemDisplayer& displayer) const {
        return displayer.mainPanel && displayer.mainPanel->activeSelf();
    }
    // The pieces are joined without JSON escaping, so an argument must not hold a quote or a
    // backslash. The icon address uses index 0: version 1 gives /icons/1/0.png.
    std::string App(const std::string& id, const std::string& title, int iconVersion, bool badge,
                    const std::string& utm = "") const {
        return "{\"Id\": \"" + id + "\", \"title\": \"" + title + "\", \"icon\": \"" +
               IconUrl(iconVersion, 0) + "\", \"utm\": \"" + utm +
               "\", \"showPlayImg\": " + (badge ? "true" : "false") + "}";
    }

    // Derived members are destroyed before the base fixture, so from then on the copies captured
    // by the lambdas keep the record alive.
    std::shared_ptr<FakeAds> ads = std::make_shared<FakeAds>();
};

TEST_F(CrossPromoDisplayerTest, ShowsTheAppWithItsIconBadgeAndStoreLinkAndHidesTheBanner) {
    std::vector<std::string> opened;
    runtime().application().SetUrlOpener(
        [&](const std::string& address) { opened.push_back(address); });
    auto& displayer = ShowPanel(
        "{\"AppsAndroid\": [" +
        App("com.maker.deer", "Deer Valley", 1, true, "&referrer=utm_source%3Dhunt") + "]}");
    Run(2.0);
    ASSERT_TRUE(PanelShown(displayer));
    EXPECT_EQ(displayer.title->text(), "Deer Valley");
    EXPECT_NE(runtime().pictures().Find(displayer.image->sprite), nullptr);
    EXPECT_TRUE(displayer.getOnGoogle->activeSelf());
    EXPECT_GE(ads->bannerHidden, 1);
    displayer.playButton->Click();
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://play.google.com/store/apps/"
                                        "details?id=com.maker.deer&referrer=utm_source%3Dhunt"}));
}

TEST_F(CrossPromoDisplayerTest, AnAppWithoutTheBadgeFlagShowsNoBadgeAndAnEmptyUtmLeavesTheIdAlone) {
    std::vector<std::string> opened;
    runtime().application().SetUrlOpener(
        [&](const std::string& address) { opened.push_back(address); });
    // The utm key is present here with empty text, and the expected address ends right after the
    // id.
    auto& displayer =
        ShowPanel("{\"AppsAndroid\": [" + App("com.maker.duck", "Duck", 1, false) + "]}");
    Run(2.0);
    ASSERT_TRUE(PanelShown(displayer));
    EXPECT_FALSE(displayer.getOnGoogle->activeSelf());
    displayer.playButton->Click();
    EXPECT_EQ(
        opened,
        (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.maker.duck"}));
}

// Counted from ShowPanel, the ad ends at 5 s and the panel is looked at again at 5.5 s and 6.5 s,
// so a return between those two moments passes.
TEST_F(CrossPromoDisplayerTest, StepsAsideForAFullScreenAdAndComesBackASecondAfterIt) {
    auto& displayer =
        ShowPanel("{\"AppsAndroid\": [" + App("com.maker.deer", "Deer", 1, true) + "]}");
    Run(2.0);
    ASSERT_TRUE(PanelShown(displayer));
    FullScreenAd(true);
    // No frame runs between the call and this check, so the hiding has to happen inside the
    // listener itself.
    EXPECT_FALSE(PanelShown(displayer)) << "hidden at once";
    Run(3.0);
    EXPECT_FALSE(PanelShown(displayer)) << "stays hidden while the ad covers the screen";
    FullScreenAd(false);
    Run(0.5);
    EXPECT_FALSE(PanelShown(displayer)) << "not before a second has passed";
    Run(1.0);
    EXPECT_TRUE(PanelShown(displayer));
}

TEST_F(CrossPromoDisplayerTest, NoIconOrNoAppsLeavesThePanelHidden) {
    const struct {
        const char* name;
        std::string apps;
    } cases[] = {
        {"no apps", "[]"},
        {"icon fails", "[{\"Id\": \"com.maker.x\", \"title\": \"X\", \"icon\": \"" +
                           web.Url("/not-an-image.png") + "\"}]"},
        {"id is no package name",
         "[{\"Id\": \"../../etc\", \"title\": \"X\", \"icon\": \"" + IconUrl(1, 0) + "\"}]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        auto& displayer = ShowPanel("{\"AppsAndroid\": " + c.apps + "}");
        Run(2.0);
        // Loaded is expected in all three cases: it tells that the list was dealt with, not that
        // there is an app to show. Without this check, a panel hidden merely because loading had
        // not ended would pass as well.
        EXPECT_TRUE(promo::CrossPromoController::Existing()->IsPromotionLoaded);
        EXPECT_FALSE(PanelShown(displayer));
    }
}

TEST_F(CrossPromoDisplayerTest, SwitchedOffForGoodThePanelStaysHiddenInLaterRuns) {
    auto& displayer =
        ShowPanel("{\"AppsAndroid\": [" + App("com.maker.deer", "Deer", 1, true) + "]}");
    Run(2.0);
    ASSERT_TRUE(PanelShown(displayer));
    promo::CrossPromoController::Existing()->DisableAds();
    EXPECT_FALSE(PanelShown(displayer));
    EXPECT_TRUE(displayer.image->sprite.empty());
    Run(0.1);
    // The fallback of 1 makes a missing key fail the check, so a 0 must really have been stored.
    EXPECT_EQ(OnDisk()->GetInt("showCross", 1), 0);

    Restart();
    // The same descriptor showed its panel in the first run, so what differs now is the stored
    // switch.
    auto& later = ShowPanel("{\"AppsAndroid\": [" + App("com.maker.deer", "Deer", 1, true) + "]}");
    Run(3.0);
    EXPECT_FALSE(promo::CrossPromoController::Existing()->showAds);
    EXPECT_FALSE(PanelShown(later));
}

}  // namespace
