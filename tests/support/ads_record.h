#pragma once
// The full-screen ads of a run as the ads sandbox's record (ads.jsonl) shows them, and the
// pacing rules checked against it: no two full-screen ads on screen at once, no interstitial or
// app-open ad sooner than the interstitial gap after the last one closed, and (where banners are
// to step aside) no banner visible while a full-screen ad is on screen. A simulator or an
// end-to-end test reads a record with it after the run.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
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

// A stretch of time in which a banner or rectangle was visible.
struct BannerVisible {
    std::string format;  // "banner" or "rectangle"
    int ad = 0;
    double from = 0;
    std::optional<double> to;  // none: still visible when the record ends
};

struct AdsRecord {
    std::vector<FullScreenAd> fullScreen;  // in the order they were shown
    int bannerImpressions = 0;             // banners and rectangles
    std::vector<BannerVisible> bannersVisible;

    static AdsRecord Read(const std::filesystem::path& file) {
        AdsRecord record;
        std::map<int, BannerView> views;
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            const auto entry = nlohmann::json::parse(line, nullptr, false);
            if (!entry.is_object() || !entry.contains("format") || !entry["format"].is_string())
                continue;
            const std::string format = entry["format"];
            const int ad = entry.value("ad", 0);
            const double t = entry.value("t", 0.0);
            if (format == "banner" || format == "rectangle") {
                record.ReadBannerLine(views[ad], entry, format, ad, t);
                continue;
            }
            if (!entry.contains("event") || !entry["event"].is_string()) continue;
            const std::string event = entry["event"];
            const bool fullScreen =
                format == "interstitial" || format == "rewarded" || format == "appOpen";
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

    // Each time a banner was visible while a full-screen ad was on screen, one line each; a
    // banner taken down within `slack` seconds of the ad's coming (its events reach the game a
    // frame later) is not counted.
    std::vector<std::string> BannersOverFullScreen(double slack = 0.1) const {
        constexpr double kOpen = std::numeric_limits<double>::infinity();
        std::vector<std::string> broken;
        for (const FullScreenAd& ad : fullScreen) {
            const double adEnd = ad.closed.value_or(kOpen);
            for (const BannerVisible& banner : bannersVisible) {
                const double from = std::max(banner.from, ad.shown);
                const double to = std::min(banner.to.value_or(kOpen), adEnd);
                if (to - from <= slack) continue;
                std::ostringstream text;
                text << banner.format << " " << banner.ad << " visible from " << from << " s over "
                     << Describe(ad);
                broken.push_back(text.str());
            }
        }
        return broken;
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

  private:
    // A banner view as the sandbox plays it: visible once an ad has loaded, unless hidden; "Show"
    // makes it visible again, "Destroy" takes it away for good.
    struct BannerView {
        bool loaded = false;
        bool hidden = false;
        bool destroyed = false;
    };

    void ReadBannerLine(BannerView& view, const nlohmann::json& entry, const std::string& format,
                        int ad, double t) {
        const bool wasVisible = view.loaded && !view.hidden && !view.destroyed;
        const std::string event = entry.value("event", "");
        const std::string call = entry.value("call", "");
        if (event == "impression") ++bannerImpressions;
        if (event == "loaded") view.loaded = true;
        if (call == "Show") view.hidden = false;
        if (call == "Hide") view.hidden = true;
        if (call == "Destroy") view.destroyed = true;
        const bool visible = view.loaded && !view.hidden && !view.destroyed;
        if (visible && !wasVisible) bannersVisible.push_back({format, ad, t, std::nullopt});
        if (!visible && wasVisible) {
            for (auto& shown : bannersVisible) {
                if (shown.ad == ad && !shown.to) shown.to = t;
            }
        }
    }

  public:
    static std::string Describe(const FullScreenAd& ad) {
        std::ostringstream text;
        text << ad.format << " " << ad.ad << " at " << ad.shown << " s";
        return text.str();
    }
};

}  // namespace testing_support
