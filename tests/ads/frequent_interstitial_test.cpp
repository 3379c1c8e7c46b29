// The frequent interstitial on the virtual clock: the countdown's texts and timing, the ad at its
// end, the rhythm that doubles once, the restart on pause, and remote values that can't be
// a rhythm.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_controller.h"
#include "ads/banner_run.h"
#include "ads/frequent_interstitial.h"
#include "remote/remote_config_manager.h"

namespace {

using Halvane::Ads::FrequentInterstitial;
using Strings = std::vector<std::string>;

class FrequentAds : public ads_testing::BannerRun {
  protected:
    // A screen with the component, its countdown panel and text, once remote values are in.
    FrequentInterstitial& Screen(double delay, double countDown, std::int64_t doubleAt = 2) {
        // The values are in before the controller comes, which then takes the scripted network.
        Halvane::RemoteData::RemoteConfigManager::Instance();
        auto& values = selection.loader().values;
        values["delayToShowFreq"] = delay;
        values["countDownTimeFreq"] = countDown;
        values["incFreqTime"] = doubleAt;
        selection.loader().Report(true, 1);
        if (!network) Controller();
        engine::Object& screen = runtime().CreateObject("Screen");
        engine::Object& panel = runtime().CreateObject("Panel");
        engine::Object& label = runtime().CreateObject("Text");
        panel_ = panel.ref();
        text_ = label.AddComponent<engine::Text>().ref<engine::Text>();
        screen.SetActive(false);
        auto& frequent = screen.AddComponent<FrequentInterstitial>();
        frequent.panelToShow = panel.ref();
        frequent.text = text_;
        screen.SetActive(true);
        network->interstitialLoaded = true;
        return frequent;
    }
    // What shows now: the panel and the countdown's text, "" when either is hidden.
    std::string Shown() {
        if (!panel_->activeSelf()) return "";
        return text_->object().activeSelf() ? text_->text() : "panel";
    }

    engine::Ref<engine::Object> panel_;
    engine::Ref<engine::Text> text_;
};

TEST_F(FrequentAds, ThePanelCountsDownThenTheAdShows) {
    auto& frequent = Screen(120, 3);
    const double start = runtime().time().unscaledTime();
    Run(119.9 - (runtime().time().unscaledTime() - start));
    EXPECT_EQ(Shown(), "");
    // (after the panel opens: text shown, hidden 0.3 s, next number; the last stays up)
    const struct Step {
        double at;  // seconds after the screen opened
        std::string shown;
    } steps[] = {
        {120.4, "Showing Ad! in 3 seconds"}, {120.95, "panel"},
        {121.5, "Showing Ad! in 2 seconds"}, {122.0, "panel"},
        {122.6, "Showing Ad! in 1 seconds"}, {123.0, "Showing Ad! in 1 seconds"},
    };
    for (const Step& step : steps) {
        Run(start + step.at - runtime().time().unscaledTime());
        EXPECT_EQ(Shown(), step.shown) << step.at;
    }
    Calls();
    // The countdown's end, and the controller's tenth of a second before the network shows.
    Run(start + 123.5 - runtime().time().unscaledTime());
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(Calls(), Strings{"interstitial"});
    EXPECT_EQ(frequent.shownInCurrentSession, 1);
}

TEST_F(FrequentAds, AfterIncFreqTimeShowsTheRhythmDoublesOnce) {
    auto& frequent = Screen(20, 1, 2);
    for (int show = 1; show <= 4; ++show) {
        network->interstitialLoaded = true;
        auto& controller = *Halvane::Ads::AdsController::Existing();
        // Each ad closes at once, leaving the gate open.
        Run(2 * frequent.delayToShowFreq + 2);
        if (network->interstitialCallback) {
            std::exchange(network->interstitialCallback, {})(AdsResult::Finished);
        }
        controller.interstitialLastTime = -110;
        EXPECT_EQ(frequent.delayToShowFreq, show >= 2 ? 40 : 20) << show;
    }
}

TEST_F(FrequentAds, RemoteValuesThatCantBeARhythmKeepTheBuiltInOnes) {
    const struct Case {
        double delay, countDown;
        float delayKept, countDownKept;
    } cases[] = {
        {-5, 3, 120, 3},  // no time at all would start an ad every frame
        {0, 3, 120, 3},
        {60, -1, 60, 3},
        {60, 1e12, 60, 3},                  // not a whole number of seconds that fits
        {1e300, 2.5, 3.4028235e38f, 2.5f},  // never, as far as a float reaches
    };
    for (const Case& c : cases) {
        // A screen opened after these values came.
        auto& frequent = Screen(c.delay, c.countDown);
        EXPECT_EQ(frequent.delayToShowFreq, c.delayKept) << c.delay;
        EXPECT_EQ(frequent.countDownTimeFreq, c.countDownKept) << c.countDown;
    }
}

TEST_F(FrequentAds, PausingTheAppRestartsTheWait) {
    auto& frequent = Screen(30, 1);
    Run(25);
    runtime().SetAppPaused(true);
    runtime().SetAppPaused(false);
    Frame();
    EXPECT_NEAR(frequent.showPanelTimeCount, runtime().time().unscaledTime() + 30, 0.1);
    Run(29);
    EXPECT_EQ(Shown(), "");
}

}  // namespace
