#pragma once
// The life of an ads object as its deferred work sees it. The ads SDK's completions and events,
// and the work they queue on the main-thread runner, may come after the object that asked for
// them is gone (the controller replaced its network, a screen dropped its banner); each is wrapped
// here so that it then does nothing instead of touching freed memory.

#include <functional>
#include <memory>
#include <utility>

#include "world/on0_time_scale_handler.h"

namespace Halvane::Ads::AdNetworks {

class OwnerLife {
  public:
    OwnerLife() = default;
    // A copy would share the life of another object.
    OwnerLife(const OwnerLife&) = delete;
    OwnerLife& operator=(const OwnerLife&) = delete;

    // `work` as a callable that runs it only while the owner lives.
    template <class Work>
    auto Guard(Work work) const {
        return [life = std::weak_ptr<const int>(alive_), work = std::move(work)](auto&&... args) {
            if (life.lock()) work(std::forward<decltype(args)>(args)...);
        };
    }

    // Runs `work` on the main thread at the runner's next frame, if the owner still lives then.
    void Next(std::function<void()> work) const {
        Quality::On0TimeScaleHandler::Instance()->Run(
            std::function<void()>(Guard(std::move(work))));
    }
    // The same once `seconds` of unscaled time have passed.
    void After(float seconds, std::function<void()> work) const {
        Quality::On0TimeScaleHandler::Instance()->Run(
            seconds, std::function<void()>(Guard(std::move(work))));
    }

  private:
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

// A check of whether `ad` is still the one `holder` holds, for the ad's event handlers: an ad
// that was replaced or released speaks no more. `holder` must outlive the check, which the owner's
// Guard around the handler sees to.
template <class Ad>
auto StillHeld(const std::shared_ptr<Ad>& ad, const std::shared_ptr<Ad>& holder) {
    return [weak = std::weak_ptr<Ad>(ad), &holder] {
        const auto current = weak.lock();
        return current != nullptr && current == holder;
    };
}

}  // namespace Halvane::Ads::AdNetworks
