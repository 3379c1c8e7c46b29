// The controller starts the primary network over the ads sandbox: its country tier comes from the device
// profile, and its first interstitial works down the price floors, as the sandbox's record shows.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "support/session_run.h"

namespace {

// Runs one whole session for each case and reads back which interstitial units were asked for, and
// in what order. The country and the flag reach the program through JSON files named in the
// options before Start; after End, InterstitialLoads reduces the record to short strings, whose
// opening must match the case. The unit strings below tie both ends together: they key the
// sandbox's fill settings and also build the expected entries.
constexpr const char* kHf = "ca-app-pub-7306144025638122/4183650065";
constexpr const char* kMf = "ca-app-pub-7306144025638122/4183650099";
constexpr const char* kNormal = "ca-app-pub-7306144025638122/4183650031";

void Write(const std::filesystem::path& file, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // Start is given its path.
    std::ofstream(file) << text;
}

// The interstitial loads and their ends in ads.jsonl, as "load UNIT", "failed UNIT", "loaded UNIT".
std::vector<std::string> InterstitialLoads(const std::filesystem::path& record) {
    std::vector<std::string> found;
    std::ifstream in(record);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("\"format\":\"interstitial\"") == std::string::npos) continue;
        // The quotes belong to each pattern, so failedToLoad cannot pass for loaded. A line of
        // another kind leaves null and is skipped.
        const char* kind = line.find("\"call\":\"Load\"") != std::string::npos            ? "load"
                           : line.find("\"event\":\"failedToLoad\"") != std::string::npos ? "failed"
                           : line.find("\"event\":\"loaded\"") != std::string::npos       ? "loaded"
                                                                                          : nullptr;
        if (kind == nullptr) continue;
        const auto at = line.find("\"unit\":\"");
        if (at == std::string::npos) continue;
        // 8 is the length of the text searched for, its quotes included, so start is the first
        // character of the unit.
        const auto start = at + 8;
        found.push_back(std::string(kind) + " " +
                        line.substr(start, line.find('"', start) - start));
    }
    return found;
}

TEST(AdsControllerStart, TheFirstInterstitialWorksDownTheFloorsOfItsCountryTier) {
    const std::string hf = kHf, mf = kMf, normal = kNormal;
    struct Case {
        const char* country;
        bool hfFirst;
        const char* logged;
        std::vector<std::string> loads;
    };
    // With the flag off the tier picks the units: us tries kHf and then kNormal, de tries kMf and
    // then kNormal, zz asks for kNormal alone. With it on, us and zz both go through all three.
    const Case cases[] = {
        // The high floors come first everywhere by the built-in remote values.
        {"us",
         true,
         "aaa Country group 1",
         {"load " + hf, "failed " + hf, "load " + mf, "failed " + mf, "load " + normal,
          "loaded " + normal}},
        {"zz",
         true,
         "aaa Country group 0",
         {"load " + hf, "failed " + hf, "load " + mf, "failed " + mf, "load " + normal,
          "loaded " + normal}},
        {"us",
         false,
         "aaa Country group 1",
         {"load " + hf, "failed " + hf, "load " + normal, "loaded " + normal}},
        {"de",
         false,
         "aaa Country group 2",
         {"load " + mf, "failed " + mf, "load " + normal, "loaded " + normal}},
        {"zz", false, "aaa Country group 0", {"load " + normal, "loaded " + normal}},
    };
    for (const auto& c : cases) {
        testing_support::SessionRun run;
        const auto sandbox = run.dataFolder() / "sandbox.json";
        // Only kNormal fills, so each unit tried before it leaves a load and a failure in the
        // record.
        Write(sandbox, "{\"units\": {\"" + hf + "\": {\"fill\": false}, \"" + mf +
                           "\": {\"fill\": false}, \"" + normal + "\": {\"fill\": true}}}");
        const auto device = run.dataFolder() / "device.json";
        Write(device, std::string("{\"simCountryIso\": \"") + c.country + "\"}");
        const auto remote = run.dataFolder() / "remote.json";
        Write(remote,
              std::string("{\"ShowAdmobHfFirst\": ") + (c.hfFirst ? "true" : "false") + "}");
        app::Options options;
        options.adsSandbox = sandbox;
        options.device = device;
        options.remoteConfig = remote;
        run.Start(options);
        run.Run(12);
        run.End();
        const std::string what = std::string(c.country) + (c.hfFirst ? ", floors first" : "");
        EXPECT_TRUE(run.log().Contains(c.logged)) << what;
        const auto loads = InterstitialLoads(run.dataFolder() / "ads.jsonl");
        // A shorter list would send the range below past its end. A failure here leaves the test,
        // so the remaining cases do not run.
        ASSERT_GE(loads.size(), c.loads.size()) << what;
        // Only the opening is compared: for de the first 4 entries count, and later loads may
        // follow.
        EXPECT_EQ(std::vector<std::string>(loads.begin(), loads.begin() + c.loads.size()), c.loads)
            << what;
    }
}

}  // namespace
