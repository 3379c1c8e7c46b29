// Private to the ads sandbox (its tests aside).
#pragma once
// One loaded full-screen ad (interstitial, rewarded or app-open) and
// how it plays out once shown: opened, impression and paid at once; the close button after its
// time; the reward after its time; and the simulated user's close, tap or leaving.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads_sdk.h"
#include "sdk/ads/sandbox_config.h"
#include "sdk/ads/sandbox_core.h"

namespace ads_sandbox {

class FullScreenPlay : public std::enable_shared_from_this<FullScreenPlay> {
  public:
    FullScreenPlay(std::shared_ptr<Core> core, Format format, std::string adUnitId,
                   UnitBehaviour behaviour);
    ~FullScreenPlay();
    FullScreenPlay(const FullScreenPlay&) = delete;
    FullScreenPlay& operator=(const FullScreenPlay&) = delete;

    void SetEvents(ads_sdk::FullScreenEvents events);
    bool CanShowAd() const;
    void Show(std::function<void(const ads_sdk::Reward&)> onRewardEarned);
    void Destroy();
    std::string ResponseInfo() const;

    // The record's fields that name this ad.
    Line Fields() const;

  private:
    void Open(std::function<void(const ads_sdk::Reward&)> onRewardEarned);
    void FailToPresent(const ads_sdk::AdError& error);
    void PlayUser();
    void EarnReward();
    void Tap();
    // Closes the ad if it is on screen (and, for a person, once the close button shows).
    bool Close(std::string_view by);
    // Raises one event: recorded, then told to the handler given (which may be empty).
    template <class Handler, class... Args>
    void Raise(std::string_view name, Line fields, const Handler& handler, const Args&... args);
    // Runs `work` on this ad later, unless it is gone or destroyed by then.
    void Later(double delay, void (FullScreenPlay::*work)());

    std::shared_ptr<Core> core_;
    Format format_;
    std::string adUnitId_;
    UnitBehaviour behaviour_;
    std::uint64_t id_;
    double loadedAt_;
    ads_sdk::FullScreenEvents events_;
    std::function<void(const ads_sdk::Reward&)> onRewardEarned_;
    bool canShow_ = true;
    mutable std::optional<bool> recordedAnswer_;  // the CanShowAd answer last written to the record
    bool destroyed_ = false;
    std::optional<std::uint64_t> onScreen_;  // the screen entry while shown
    double shownAt_ = 0;
};

}  // namespace ads_sandbox
