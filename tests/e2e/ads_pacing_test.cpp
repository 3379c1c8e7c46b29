// Headless runs of three levels with the bot over the ads sandbox: the record the sandbox keeps
// holds the pacing the remote values set, and the saved impression count matches it.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/autoplay_bot.h"
#include "app/simulate/ads_record.h"
#include "support/session_run.h"
#include "support/temp_folder.h"

namespace {

struct AdsRun {
    simulate::AdsRecord record;
    nlohmann::json saved;
    int completed = 0;
    bool stuck = false;
};

// Three levels with a sandbox whose user closes every ad after 4 s, under remote values with an
// interstitial gap of 20 s; `removeAds` starts the player ads-free.
AdsRun PlayThreeLevels(bool removeAds) {
    testing_support::TempFolder files;
    const auto remote = files.path() / "remote.json";
    std::ofstream(remote) << R"({"IntAdTimes": "20,40", "DecInterstImpAfter": 3,
                                 "HideBannersOnFullScreenAd": -1})";
    const auto sandbox = files.path() / "sandbox.json";
    std::ofstream(sandbox) << R"({"otherUnits": {"user": {"action": "close", "afterSeconds": 4}}})";
    testing_support::SessionRun session;
    if (removeAds) {
        std::ofstream(session.dataFolder() / "preferences.json")
            << R"({"RemoveAds": {"type": "int", "value": 1}})";
    }
    app::Options options;
    options.remoteConfig = remote;
    options.adsSandbox = sandbox;
    session.Start(options);
    app::AutoplayBot bot({.levels = 3});
    AdsRun run;
    run.stuck = !session.Drive(bot, 900);
    for (const auto& result : bot.results()) run.completed += result.completed;
    session.End();
    run.record = simulate::AdsRecord::Read(session.dataFolder() / "ads.jsonl");
    run.saved = nlohmann::json::parse(
        testing_support::ReadFile(session.dataFolder() / "preferences.json"), nullptr, false);
    return run;
}

TEST(AdsPacing, ThreeLevelsShowInterstitialsOnTheirPanelsNoSoonerThanTheGap) {
    const AdsRun run = PlayThreeLevels(false);
    ASSERT_FALSE(run.stuck);
    EXPECT_EQ(run.completed, 3);
    EXPECT_GE(run.record.Count("interstitial"), 1);
    EXPECT_EQ(run.record.PacingViolations(20), std::vector<std::string>{});
    EXPECT_EQ(run.record.BannersOverFullScreen(), std::vector<std::string>{});
    ASSERT_TRUE(run.saved.contains("totalAdImp"));
    EXPECT_EQ(run.saved["totalAdImp"]["value"].get<int>(), run.record.Count("interstitial"));
}

TEST(AdsPacing, AnAdsFreePlayerMeetsNoInterstitialBannerOrAppOpenAd) {
    const AdsRun run = PlayThreeLevels(true);
    ASSERT_FALSE(run.stuck);
    EXPECT_EQ(run.completed, 3);
    EXPECT_EQ(run.record.Count("interstitial"), 0);
    EXPECT_EQ(run.record.Count("appOpen"), 0);
    EXPECT_EQ(run.record.bannerImpressions, 0);
}

}  // namespace
