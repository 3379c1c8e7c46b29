// The ads sandbox as the program installs it: behind the ads SDK door for the session's length,
// from the --ads-sandbox file, with --ads-demo's ads in DATA/ads.jsonl.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "platform/ads_sdk.h"
#include "sdk/ads/ads_sandbox.h"
#include "support/session_run.h"
#include "support/temp_folder.h"

namespace {

// Checks a demo session from both sides: which sandbox is installed while it runs, and what the
// record holds once it has ended. Kinds turns each record line into one word or two, keeping file
// order: a line with a call becomes "call Load", for example, and any other line must carry an
// event, whose name is used as it is.
std::vector<std::string> Kinds(const std::filesystem::path& folder) {
    std::vector<std::string> kinds;
    for (const auto& text : testing_support::ReadLines(folder / "ads.jsonl")) {
        const auto line = nlohmann::json::parse(text);
        kinds.push_back(line.contains("call") ? "call " + line["call"].get<std::string>()
                                              : line["event"].get<std::string>());
    }
    return kinds;
}

TEST(AdsSession, TheDemoPlaysItsAdsThroughTheInstalledSandboxAsItsFileSays) {
    testing_support::TempFolder files;
    const auto file = files.path() / "ads.json";
    // The interstitial is told not to fill and the banner keeps its defaults, so one ad remains on
    // the screen.
    std::ofstream(file) << R"({"units":{"demo-interstitial":{"fill":false},"demo-banner":{}}})";
    testing_support::SessionRun run;
    app::Options options;
    options.adsSandbox = file;
    options.adsDemo = app::ParseAdsDemo("interstitial,banner").value();
    run.Start(options);
    EXPECT_EQ(ads_sdk::Installed(), &run.session().ads());
    run.Run(5);
    EXPECT_EQ(run.session().ads().Showing().size(), 1u) << "the banner";
    run.End();
    EXPECT_EQ(ads_sdk::Installed(), nullptr) << "uninstalled with the session";
    // The whole list must match, so one extra call fails the test. The first Load is the
    // interstitial's, the second the banner's, and teardown is there because End came first.
    EXPECT_EQ(Kinds(run.dataFolder()),
              (std::vector<std::string>{"call SetEventThread", "call Initialize", "initialized",
                                        "call Load", "failedToLoad", "call CreateBannerView",
                                        // The screens' ads components make no controller in
                                        // a run of test ads: the record is the demo's alone.
                                        "call Load", "loaded", "impression", "paid", "teardown"}));
}

TEST(AdsSession, ADamagedSandboxFileIsReportedAndEveryUnitFills) {
    testing_support::TempFolder files;
    const auto file = files.path() / "ads.json";
    // The text breaks off inside the value false. Had that setting been applied, the interstitial
    // would not fill and the closed event looked for below could not appear.
    std::ofstream(file) << R"({"units":{"demo-interstitial":{"fill":fal)";
    testing_support::SessionRun run;
    app::Options options;
    options.adsSandbox = file;
    options.adsDemo = app::ParseAdsDemo("interstitial").value();
    run.Start(options);
    run.Run(10);
    EXPECT_EQ(run.log().Count(engine::LogLevel::Error, "the ads sandbox file"), 1);
    run.End();
    // Read after End; a search is enough here, since only the closing matters and not the order
    // around it.
    const auto kinds = Kinds(run.dataFolder());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "closed"), kinds.end())
        << "the interstitial filled, showed and was closed by the user";
}

}  // namespace
