#pragma once
// `--ads-demo`: asks the installed ads SDK for test ads straight away, so that the sandbox's
// creatives can be seen and tried before anything in the game requests ads. Banners and
// rectangles are made at their positions and stay; full-screen ads are loaded and shown one after
// the other, each as soon as it loads, the next once the last has closed.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"
#include "platform/ads_sdk.h"

namespace app {

// One ad the demo asks for: its format's name as the sandbox file names formats, and for banners
// and rectangles where they sit.
struct DemoAd {
    std::string format;  // "interstitial", "rewarded", "appOpen", "banner" or "rectangle"
    ads_sdk::AdPosition position = ads_sdk::AdPosition::Top;
    // The ad unit id it loads: "demo-" and the format, which a sandbox file may list.
    std::string adUnitId() const { return "demo-" + format; }
};

// "interstitial,banner:bottom,rectangle:center": formats separated by commas, a banner's or a
// rectangle's position after a colon (top, bottom, topLeft, topRight, bottomLeft, bottomRight,
// center; banners default to top, rectangles to center). At most 16 ads.
engine::Result<std::vector<DemoAd>> ParseAdsDemo(std::string_view text);

class AdsDemo {
  public:
    // Starts at once: the SDK's start-up, then every load. `sdk` must outlive the demo.
    AdsDemo(ads_sdk::MobileAds& sdk, std::vector<DemoAd> ads);
    ~AdsDemo();
    AdsDemo(const AdsDemo&) = delete;
    AdsDemo& operator=(const AdsDemo&) = delete;

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace app
