/*
 * Turns a comma-separated list into demo ads and works through it by callbacks. The SDK's start-up
 * completion calls Next, which makes banners up to a full-screen ad and loads that one; the ad's
 * closing or failure calls Next again. The callbacks hold only weak pointers to the shared State,
 * so destroying the AdsDemo ends the chain.
 */
#include "app/ads_demo.h"

#include <type_traits>
#include <utility>

#include "engine/log.h"
#include "sdk/ads/sandbox_config.h"

namespace app {

namespace {

constexpr std::size_t kMaxDemoAds = 16;

// A name FormatNamed does not know matches neither value, so it counts as no banner.
bool IsBannerFormat(std::string_view format) {
    const auto named = ads_sandbox::FormatNamed(format);
    return named == ads_sandbox::Format::Banner || named == ads_sandbox::Format::Rectangle;
}

}  // namespace

engine::Result<std::vector<DemoAd>> ParseAdsDemo(std::string_view text) {
    std::vector<DemoAd> ads;
    while (!text.empty()) {
        // Without a further comma the item is the whole rest and the text becomes empty, which
        // ends the loop. A single trailing comma, as in "banner,", therefore adds no item.
        const std::size_t comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        const std::size_t colon = item.find(':');
        const std::string_view format = item.substr(0, colon);
        DemoAd ad;
        ad.format = std::string(format);
        if (!ads_sandbox::FormatNamed(format)) {
            return engine::Failure{"'" + engine::OneLine(format, 40) +
                                   "' is no ad format (interstitial, rewarded, appOpen, banner, "
                                   "rectangle)"};
        }
        // Set before the colon is looked at, so that a written position still replaces it.
        if (format == "rectangle") ad.position = ads_sdk::AdPosition::Center;
        if (colon != std::string_view::npos) {
            const auto position = ads_sandbox::PositionNamed(item.substr(colon + 1));
            if (position) ad.position = *position;
            // One test covers two mistakes: "banner:middle" has an unknown position, and
            // "rewarded:top" has a known one on a format that takes none.
            if (!position || !IsBannerFormat(format)) {
                return engine::Failure{"'" + engine::OneLine(item, 40) +
                                       "': only banners and rectangles take a position (top, "
                                       "bottom, topLeft, topRight, bottomLeft, bottomRight, "
                                       "center)"};
            }
        }
        // Tested before the push, so a sixteenth ad is taken and a seventeenth fails the whole
        // list.
        if (ads.size() == kMaxDemoAds) {
            return engine::Failure{"at most " + std::to_string(kMaxDemoAds) + " ads"};
        }
        ads.push_back(std::move(ad));
    }
    if (ads.empty()) return engine::Failure{"no ad format given"};
    return ads;
}

struct AdsDemo::State : std::enable_shared_from_this<State> {
    State(ads_sdk::MobileAds& theSdk, std::vector<DemoAd> theAds)
        : sdk(theSdk), ads(std::move(theAds)) {}

    ads_sdk::MobileAds& sdk;
    std::vector<DemoAd> ads;
    std::size_t next = 0;  // the next ad of the list to ask for
    // Keeps the views alive as long as the demo, since nothing else here holds them.
    std::vector<std::shared_ptr<ads_sdk::BannerView>> banners;
    std::shared_ptr<ads_sdk::FullScreenAd> shown;

    // Must run after a shared_ptr owns the State, or weak_from_this gives an empty pointer; hence
    // the call from AdsDemo's constructor and not from State's.
    void Start() {
        // The callbacks change the State without a lock, so the main thread is chosen before the
        // first of them can come.
        sdk.SetEventThread(ads_sdk::EventThread::Main);
        std::weak_ptr<State> weak = weak_from_this();
        sdk.Initialize([weak](const ads_sdk::InitializationStatus&) {
            if (auto self = weak.lock()) self->Next();
        });
    }

    // Makes every banner up to the next full-screen ad, then loads that one.
    void Next() {
        // For banner, rewarded, banner, the first call makes one banner and loads the rewarded ad,
        // leaving next at 2; the call after it closes makes the second banner and finds nothing
        // more to load.
        while (next < ads.size() && IsBannerFormat(ads[next].format)) {
            const DemoAd& ad = ads[next++];
            const ads_sdk::AdSize size =
                ad.format == "rectangle"
                    ? ads_sdk::kMediumRectangle
                    : ads_sdk::AdSize::AnchoredAdaptive(ads_sdk::Orientation::Landscape, 350);
            auto view = sdk.CreateBannerView(ad.adUnitId(), size, ad.position);
            view->Load(ads_sdk::AdRequest{});
            banners.push_back(std::move(view));
        }
        // The index moves on before the load starts, so a completion that calls Next goes to the
        // following ad and not to this one again.
        if (next < ads.size()) Load(ads[next++]);
    }

    // Shows it as soon as it loads; once it has closed, or could not load or show, goes on.
    template <class Ad>
    ads_sdk::LoadCompletion<Ad> ShowWhenLoaded() {
        std::weak_ptr<State> weak = weak_from_this();
        return [weak](std::shared_ptr<Ad> ad, const std::optional<ads_sdk::LoadAdError>& error) {
            auto self = weak.lock();
            if (!self) return;
            if (!ad || error) {
                engine::LogWarning("ads demo: no ad: " + (error ? error->message : ""));
                self->Next();
                return;
            }
            // The events are attached before Show, so that a close or a failure to present cannot
            // be missed; either one missed would stop the sequence.
            ads_sdk::FullScreenEvents events;
            events.closed = [weak] {
                if (auto state = weak.lock()) state->Next();
            };
            events.failedToPresent = [weak](const ads_sdk::AdError&) {
                if (auto state = weak.lock()) state->Next();
            };
            ad->SetEvents(std::move(events));
            // Only the rewarded ad's Show is given a reward callback, so the choice is made at
            // compile time for each ad type. The reward is just logged; going on depends on the
            // close event.
            if constexpr (std::is_same_v<Ad, ads_sdk::RewardedAd>) {
                ad->Show([](const ads_sdk::Reward& reward) {
                    engine::LogInfo("ads demo: reward earned: " + reward.type);
                });
            } else {
                ad->Show();
            }
            self->shown = std::move(ad);
        };
    }

    void Load(const DemoAd& ad) {
        if (ad.format == "interstitial") {
            sdk.LoadInterstitial(ad.adUnitId(), {}, ShowWhenLoaded<ads_sdk::InterstitialAd>());
        } else if (ad.format == "rewarded") {
            sdk.LoadRewarded(ad.adUnitId(), {}, ShowWhenLoaded<ads_sdk::RewardedAd>());
        } else {
            // What remains is "appOpen", given a list from ParseAdsDemo: unknown names are refused
            // there, and Next keeps banners and rectangles away from here.
            sdk.LoadAppOpen(ad.adUnitId(), {}, ShowWhenLoaded<ads_sdk::AppOpenAd>());
        }
    }
};

AdsDemo::AdsDemo(ads_sdk::MobileAds& sdk, std::vector<DemoAd> ads)
    : state_(std::make_shared<State>(sdk, std::move(ads))) {
    state_->Start();
}

AdsDemo::~AdsDemo() = default;

}  // namespace app
