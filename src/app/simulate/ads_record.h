#pragma once
// The ads of one launch as the ads sandbox's record (ads.jsonl) shows them: the full-screen ads
// with their impression and close, the banners' times on screen, and per format the loads, fills,
// impressions, paid values and rewards. The simulator reads it after each launch, and end-to-end
// tests after their run; the pacing rule is checked against it: no two full-screen ads on screen
// at once, and no interstitial or app-open ad sooner than the interstitial gap after the last one
// closed.
//
// The record is read as outside input: at most kMaxAdsRecordBytes, a line that is not a JSON
// object with the members a line needs is skipped.

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace simulate {

inline constexpr std::size_t kMaxAdsRecordBytes = 32 * 1024 * 1024;

struct FullScreenAd {
    std::string format;  // "interstitial", "rewarded" or "appOpen"
    int ad = 0;          // the sandbox's number of the creative
    double shown = 0;    // its impression
    std::optional<double> closed;
    // How often the SDK ended it, closed or failed to present: once for an ad that ends.
    int endings = 0;
    bool rewardEarned = false;
};

// A banner or rectangle on screen: a view is visible once its ad has loaded unless it was hidden,
// again on "Show", until "Hide" or "Destroy" (or the end of the record).
struct BannerSpan {
    std::string format;  // "banner" or "rectangle"
    int ad = 0;
    double from = 0;
    std::optional<double> to;
};

struct FormatFigures {
    int loads = 0;   // Load calls
    int loaded = 0;  // fills
    int failed = 0;  // failed loads
    int impressions = 0;
    double paidMicros = 0;
    int rewards = 0;  // rewardEarned events
};

struct AdsRecord {
    std::vector<FullScreenAd> fullScreen;  // the ads that made an impression, in that order
    // Full-screen ads that were shown and never made an impression (they failed to present).
    std::vector<FullScreenAd> unshown;
    std::vector<BannerSpan> banners;
    std::map<std::string, FormatFigures> formats;
    int bannerImpressions = 0;  // banners and rectangles
    double firstMoment = -1;    // the record's first line: the ads network at work
    double lastMoment = 0;      // its last line

    static AdsRecord Read(const std::filesystem::path& file);
    static AdsRecord Parse(std::string_view text);

    int Count(const std::string& format) const;

    // Each rule broken, one line each; none for a record that keeps them. `gapSeconds` is the
    // interstitial gap in force; `slack` allows for frame steps.
    std::vector<std::string> PacingViolations(double gapSeconds, double slack = 0.2) const;

    // A banner on screen while a full-screen ad was, for longer than `slack` (the ad's events
    // reach the game a frame later). With `countBannersAlreadyUp` false only banners that came up
    // over the ad count, for when the remote values leave banners up around full-screen ads.
    struct BannerOverlap {
        const BannerSpan* banner = nullptr;
        const FullScreenAd* ad = nullptr;
        double from = 0;
        double until = 0;  // the record's last moment for what was still up when it ended
    };
    std::vector<BannerOverlap> BannerOverlaps(double slack, bool countBannersAlreadyUp) const;
    // The same, every banner counted, one line each.
    std::vector<std::string> BannersOverFullScreen(double slack = 0.1) const;

    static std::string Describe(const FullScreenAd& ad);
};

}  // namespace simulate
