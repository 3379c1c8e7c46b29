#pragma once
// The ads SDK and its consent SDK on the desktop and headless (platform/ads_sdk.h): every ad unit
// fills or fails as the sandbox file says (sdk/ads/sandbox_config.h), after its latency on the
// run's unscaled clock; a shown creative plays out as the simulated user does, or as a person at
// the desktop closes it; and every call and every event is one JSON line in DATA/ads.jsonl.
//
// Timing: completions and events are queued on the unscaled clock and delivered on the main
// thread by a hidden per-frame object of the sandbox's own (as the real SDK's dispatcher does),
// in the first frame that starts at or after their moment, never inside the call that caused
// them. On the virtual clock a run is therefore the same every time from its seed.
//
// Teardown: destroying an ad, or the sandbox, drops everything it still had to raise; a new
// runtime (a test's restart) drops what the old one had pending. Nothing is raised after that.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads_sdk.h"
#include "sdk/ads/sandbox_config.h"

namespace ads_sandbox {

class Core;
class SandboxConsent;

// One thing the sandbox has on screen, for a front-end to draw.
struct Creative {
    enum class Kind {
        FullScreen,   // an interstitial, rewarded or app-open ad over the game
        Banner,       // a banner view: a strip or a rectangle
        ConsentForm,  // the consent SDK's form over everything
    };
    Kind kind = Kind::FullScreen;
    Format format = Format::Interstitial;  // for ads: which format (banner or rectangle by size)
    std::string adUnitId;
    std::string tier;  // as the sandbox file names the unit's tier; may be empty
    double shownSeconds = 0;
    // Full-screen: whether the close button shows, and if not, in how many seconds it will.
    bool closable = false;
    double secondsToClosable = 0;
    // Rewarded: seconds still to watch for the reward; 0 once it is earned.
    std::optional<double> secondsToReward;
    // Banners: at an anchor, or with the top-left corner at (x, y) dp; the size in dp.
    bool anchored = true;
    ads_sdk::AdPosition position = ads_sdk::AdPosition::Top;
    int x = 0, y = 0;
    int widthDp = 0, heightDp = 0;
};

class AdsSandbox final : public ads_sdk::MobileAds {
  public:
    // Caps what one run writes to ads.jsonl.
    static constexpr std::size_t kMaxRecordBytes = 16 * 1024 * 1024;
    // Caps the lines kept in memory (Records()), so that a long run's memory stays flat: the file
    // holds the rest.
    static constexpr std::size_t kMaxKeptRecordBytes = 1024 * 1024;

    struct Options {
        SandboxConfig config{};
        // Where ads.jsonl is appended; empty: records are kept in memory only.
        std::filesystem::path dataFolder{};
    };

    explicit AdsSandbox(Options options);
    ~AdsSandbox() override;
    AdsSandbox(const AdsSandbox&) = delete;
    AdsSandbox& operator=(const AdsSandbox&) = delete;

    void SetEventThread(ads_sdk::EventThread thread) override;
    void Initialize(std::function<void(const ads_sdk::InitializationStatus&)> onComplete) override;
    void LoadInterstitial(std::string_view adUnitId, const ads_sdk::AdRequest& request,
                          ads_sdk::LoadCompletion<ads_sdk::InterstitialAd> onLoaded) override;
    void LoadRewarded(std::string_view adUnitId, const ads_sdk::AdRequest& request,
                      ads_sdk::LoadCompletion<ads_sdk::RewardedAd> onLoaded) override;
    void LoadAppOpen(std::string_view adUnitId, const ads_sdk::AdRequest& request,
                     ads_sdk::LoadCompletion<ads_sdk::AppOpenAd> onLoaded) override;
    std::shared_ptr<ads_sdk::BannerView> CreateBannerView(std::string_view adUnitId,
                                                          ads_sdk::AdSize size,
                                                          ads_sdk::AdPosition position) override;
    std::shared_ptr<ads_sdk::BannerView> CreateBannerViewAt(std::string_view adUnitId,
                                                            ads_sdk::AdSize size, int x,
                                                            int y) override;
    ads_sdk::ConsentInformation& consent() override;

    // What is on screen now: banners first, then a full-screen ad, then the consent form.
    std::vector<Creative> Showing() const;
    // A person closes the full-screen ad on top, as its close button does: only once the button
    // shows. Returns whether an ad was closed.
    bool CloseByPerson();

    // Every line written so far (each one JSON object), oldest first, also those the file no
    // longer took, up to kMaxKeptRecordBytes.
    std::vector<std::string> Records() const;
    std::filesystem::path RecordPath() const;

  private:
    std::shared_ptr<Core> core_;
    std::shared_ptr<SandboxConsent> consent_;
    bool started_ = false;  // Initialize has been called
    double startedAt_ = 0;
};

}  // namespace ads_sandbox
