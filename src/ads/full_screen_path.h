#pragma once
// Which of the controller's ways a full-screen ad was decided by, each held to its own gate:
// the paced interstitial to the interstitial gap, the extra interstitial to a third of the next
// allowed time, the app-open ad only to the trigger's spacing, and the rewarded ad to its own.
// The headless run's record names each decision by these words (app/run_record.h).

namespace Halvane::Ads::FullScreenPath {

inline constexpr const char* kInterstitial = "interstitial";  // ShowInterstitial, gated
inline constexpr const char* kUngatedInterstitial = "interstitialUngated";  // checkDelay false
inline constexpr const char* kExtra = "extra";                              // ShowExtraInterstitial
inline constexpr const char* kAppOpen = "appOpen";                          // ShowAppOpen
inline constexpr const char* kUnaskedAppOpen = "appOpenUnasked";  // the network put it up itself
inline constexpr const char* kRewarded = "rewarded";

}  // namespace Halvane::Ads::FullScreenPath
