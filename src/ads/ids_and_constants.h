#pragma once
// Settings shared by the ads code: where in the game the next interstitial is asked for, and
// whether the user's privacy choice allows ads to be shown as soon as they load.

#include <cstdint>

#include "platform/engine.h"

namespace Halvane::Ads {

class IdsAndConstants {
  public:
    // The place in the game that asks for the next interstitial, -1 at start. The primary network
    // loads its special ad unit while this is one of its special locations.
    static engine::PerRun<std::int32_t> adSpecialLocation;

    // Always true: the consent SDK decides what is asked of the user; the game does not hold ads
    // back on its own.
    static bool IsPrivacyAccepted() { return true; }
    static void SetIsPrivacyAccepted(bool) {}
};

}  // namespace Halvane::Ads
