// The run starts the primary network over the ads sandbox: its country tier comes from the device
// profile, and its first interstitial works down the price floors, as the sandbox's record shows.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "support/session_run.h"

namespace {

// Plays a session for each of three countries and expects the same six record entries from all of
// them, while the logged country group differs. No remote values file is passed, so the order of
// the units rests on the program's own defaults. Each pass writes its input files, starts, runs
// and ends the session, and only then reads the log and the record.
constexpr const char* kHf = "ca-app-pub-7306144025638122/4183650065";
constexpr const char* kMf = "ca-app-pub-7306144025638122/4183650099";
constexpr const char* kNormal = "ca-app-pub-7306144025638122/4183650031";

void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

// The interstitial loads and their ends in ads.jsonl, as "load UNIT", "failed UNIT", "loaded UNIT".
std::vector<std::string> InterstitialLoads(const std::filesystem::path& record) {
    std::vector<std::string> found;
    std::ifstream in(record);
    std::string line;
    // A record that is absent or empty gives no lines, so the result is an empty list and the size
    // check in the test reports it.
    while (std::getline(in, line)) {
        if (line.find("\"format\":\"interstitial\"") == std::string::npos) continue;
        const char* kind = line.find("\"call\":\"Load\"") != std::string::npos ? "load"
                           : line.find("\"event\":\"failedToLoad\"") != std::string::npos ? "failed"
                           : line.find("\"event\":\"loaded\"") != std::string::npos       ? "loaded"
                                                                                          : nullptr;
        // Other interstitial lines, such as an impression, are dropped here, which leaves just the
        // loads and their outcomes in file order.
        if (kind == nullptr) continue;
        const auto at = line.find("\"unit\":\"");
        if (at == std::string::npos) continue;
        const auto start = at + 8;
        found.push_back(std::string(kind) + " " + line.substr(start, line.find('"', start) - start));
    }
    return found;
}

TEST(AdsNetworkStart, TheFirstInterstitialWorksDownTheFloorsInEveryCountryTier) {
    struct Case {
        const char* country;
        const char* logged;
    };
    const Case cases[] = {{"us", "aaa Country group 1"},
                          {"de", "aaa Country group 2"},
                          {"zz", "aaa Country group 0"}};
    for (const auto& c : cases) {
        // Built inside the loop, so one country's session is destroyed before the next one starts.
        testing_support::SessionRun run;
        const auto sandbox = run.dataFolder() / "sandbox.json";
        // The first piece is a std::string because two character pointers cannot be joined with +.
        // The first two units never fill, which forces the descent to the third.
        Write(sandbox, std::string("{\"units\": {\"") + kHf + "\": {\"fill\": false}, \"" + kMf +
                           "\": {\"fill\": false}, \"" + kNormal + "\": {\"fill\": true}}}");
        const auto device = run.dataFolder() / "device.json";
        Write(device, std::string("{\"simCountryIso\": \"") + c.country + "\"}");
        app::Options options;
        options.adsSandbox = sandbox;
        options.device = device;
        run.Start(options);
        run.Run(10);
        run.End();
        EXPECT_TRUE(run.log().Contains(c.logged)) << c.country;
        const auto loads = InterstitialLoads(run.dataFolder() / "ads.jsonl");
        // The high floors come first everywhere by the built-in remote values.
        const std::vector<std::string> expected = {
            std::string("load ") + kHf, std::string("failed ") + kHf, std::string("load ") + kMf,
            std::string("failed ") + kMf, std::string("load ") + kNormal,
            std::string("loaded ") + kNormal};
        // Must come before the comparison, which takes six entries from the front without looking
        // at the size.
        ASSERT_GE(loads.size(), expected.size()) << c.country;
        EXPECT_EQ(std::vector<std::string>(loads.begin(), loads.begin() + 6), expected) << c.country;
        // The record shows the sandbox's side; this line shows that the program also noted the end
        // of its first load.
        EXPECT_TRUE(run.log().Contains("Ads network: first interstitial Finished")) << c.country;
    }
}

}  // namespace
