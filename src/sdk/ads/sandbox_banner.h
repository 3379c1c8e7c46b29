// Private to the ads sandbox (its tests aside).
#pragma once
// One banner view. It loads after its unit's latency, shows itself
// when its ad arrives unless hidden before, counts an impression (and its paid event) the first
// time each ad is seen, and plays the simulated user's tap: the banner's full-screen content
// opens and closes again after the unit's closable time.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads_sdk.h"
#include "sdk/ads/sandbox_config.h"
#include "sdk/ads/sandbox_core.h"

namespace ads_sandbox {

class SandboxBannerView final : public ads_sdk::BannerView,
                                public std::enable_shared_from_this<SandboxBannerView> {
  public:
    struct Place {
        bool anchored = true;
        ads_sdk::AdPosition position = ads_sdk::AdPosition::Top;
        int x = 0, y = 0;
    };

    SandboxBannerView(std::shared_ptr<Core> core, std::string adUnitId, ads_sdk::AdSize size,
                      Place place);
    ~SandboxBannerView() override;

    void SetEvents(ads_sdk::BannerEvents events) override;
    void Load(const ads_sdk::AdRequest& request) override;
    void Show() override;
    void Hide() override;
    void SetPosition(ads_sdk::AdPosition position) override;
    void SetPositionAt(int x, int y) override;
    void Destroy() override;

    Line Fields() const;

  private:
    Format format() const;
    void Complete(std::uint64_t load);
    // Puts the view on screen or takes it off as its ad and the last Show/Hide say.
    void UpdateScreen();
    void Tap();
    void CloseContent();
    template <class Handler, class... Args>
    void Raise(std::string_view name, Line fields, const Handler& handler, const Args&... args);

    std::shared_ptr<Core> core_;
    std::string adUnitId_;
    ads_sdk::AdSize size_;
    Place place_;
    std::uint64_t id_;
    ads_sdk::BannerEvents events_;
    std::uint64_t loads_ = 0;       // the latest load; an older one's answer is dropped
    std::uint64_t adLoad_ = 0;      // the load whose ad the view has; 0 = none
    std::uint64_t impression_ = 0;  // the load whose ad has been seen
    bool hidden_ = false;
    bool destroyed_ = false;
    bool contentOpen_ = false;
    std::optional<std::uint64_t> onScreen_;
};

}  // namespace ads_sandbox
