#pragma once
// The full-screen ads of a run as the ads sandbox's record (ads.jsonl) shows them, and the
// pacing rules checked against it: no two full-screen ads on screen at once, and no interstitial
// or app-open ad sooner than the interstitial gap after the last one closed. A simulator or an
// end-to-end test reads a record with it after the run.

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

struct FullScreenAd {
    std::string format;  // "interstitial", "rewarded" or "appOpen"
    int ad = 0;          // the sandbox's number of the creative
    double shown = 0;    // its impression
    std::optional<double> closed;
};

struct AdsRecord {
    std::vector<FullScreenAd> fullScreen;  // in the order they were shown
    int bannerImpressions = 0;             // banners and rectangles

    static AdsRecord Read(const std::filesystem::path& file) {
        AdsRecord record;
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            const auto entry = nlohmann::json::parse(line, nullptr, false);
            if (!entry.is_object() || !entry.contains("event") || !entry.contains("format"))
                continue;
            const std::string event = entry["event"];
            const std::string format = entry["format"];
            const int ad = entry.value("ad", 0);
            const double t = entry.value("t", 0.0);
            const bool fullScreen =
                format == "interstitial" || format == "rewarded" || format == "appOpen";
            if (event == "impression" && !fullScreen) ++record.bannerImpressions;
            if (!fullScreen) continue;
            if (event == "impression") record.fullScreen.push_back({format, ad, t, std::nullopt});
            if (event == "closed") {
                for (auto& shown : record.fullScreen) {
                    if (shown.ad == ad && !shown.closed) shown.closed = t;
                }
            }
        }
        return record;
    }

    int Count(const std::string& format) const {
        int count = 0;
        for (const auto& ad : fullScreen) count += ad.format == format;
        return count;
    }

    // Each rule broken, one line each; none for a record that keeps them. `gapSeconds` is the
    // interstitial gap the run's remote values set; `slack` allows for frame steps.
    std::vector<std::string> PacingViolations(double gapSeconds, double slack = 0.2) const {
        std::vector<std::string> broken;
        const FullScreenAd* lastGated = nullptr;
        for (std::size_t i = 0; i < fullScreen.size(); ++i) {
            const FullScreenAd& ad = fullScreen[i];
            if (i > 0) {
                const FullScreenAd& before = fullScreen[i - 1];
                if (!before.closed || *before.closed > ad.shown) {
                    broken.push_back(Describe(ad) + " came while " + Describe(before) +
                                     " was still on screen");
                }
            }
            if (ad.format == "rewarded") continue;
            if (lastGated && lastGated->closed &&
                ad.shown + slack < *lastGated->closed + gapSeconds) {
                std::ostringstream text;
                text << Describe(ad) << " came " << ad.shown - *lastGated->closed << " s after "
                     << Describe(*lastGated) << " closed, within the gap of " << gapSeconds << " s";
                broken.push_back(text.str());
            }
            lastGated = &ad;
        }
        return broken;
    }

    static std::string Describe(const FullScreenAd& ad) {
        std::ostringstream text;
        text << ad.format << " " << ad.ad << " at " << ad.shown << " s";
        return text.str();
    }
};

}  // namespace testing_support
