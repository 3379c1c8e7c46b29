#pragma once
// Settings shared by the ads code: the ads-free state kept in the preferences, where in the game
// the next interstitial is asked for, whether the user's privacy choice allows ads, which
// mini-game an interstitial may be swapped for, and the built-in values the remote configuration
// overrides.

#include <cstdint>
#include <string>

#include "platform/engine.h"

namespace Halvane::Ads {

// The ads-free state in the preference store: "RemoveAds" 1 means ads removed; any other value
// (or none) means ads shown. Setting it does not flush the store; the caller does.
class AdsProfiler {
  public:
    static constexpr const char* RemoveAdsKey = "RemoveAds";
    static bool AdsEnabled();
    static void SetAdsEnabled(bool enabled);
};

class IdsAndConstants {
  public:
    static bool AdsEnabled() { return AdsProfiler::AdsEnabled(); }
    static void SetAdsEnabled(bool enabled) { AdsProfiler::SetAdsEnabled(enabled); }

    // The place in the game that asks for the next interstitial, -1 at start. The primary network
    // loads its special ad unit while this is one of its special locations.
    static engine::PerRun<std::int32_t> adSpecialLocation;

    // Always true: the consent SDK decides what is asked of the user; the game does not hold ads
    // back on its own.
    static bool IsPrivacyAccepted() { return true; }
    static void SetIsPrivacyAccepted(bool) {}

    // One of the mini-game scenes, each with the same chance.
    static std::string GetRandomMiniGame();
    static constexpr const char* MiniGames[] = {"LuckyWheel", "SlotMachine", "TreasureHunt"};

    static constexpr bool IS_DEBUG = false;
    static constexpr int TargetFrameRate = 30;
    static constexpr std::int32_t AdmobBannerPosition = 0;  // BannerAnchor::Top
    static constexpr const char* adSpecialLocations = "1,3";
    static constexpr double DelayToShowFrequentAd = 120.0;
    static constexpr std::int64_t HideBannersOnFullScreenAd = 2;
    static constexpr std::int64_t Show_Banner_ReactBanner_SingleScreen = 1;
    static constexpr bool ShowMiniGame = false;
    static constexpr const char* CrossPromoURL = "";
    static constexpr const char* appLovinSDKKey = "";
    static constexpr const char* interstitialId = "";
    static constexpr const char* rewardId = "";
    static constexpr const char* bannerId = "";
    // The built-in units, the same as the remote catalogue's defaults; the live ids come from
    // remote configuration.
    static constexpr const char* adMobBannerId = "ca-app-pub-7306144025638122/4183650015";
    static constexpr const char* adMobBannerIdHf = "ca-app-pub-7306144025638122/4183650049";
    static constexpr const char* adMobBannerIdMf = "ca-app-pub-7306144025638122/4183650073";
    static constexpr const char* adMobInterstitialId = "ca-app-pub-7306144025638122/4183650031";
    static constexpr const char* adMobInterstitialIdHf = "ca-app-pub-7306144025638122/4183650065";
    static constexpr const char* adMobInterstitialIdMf = "ca-app-pub-7306144025638122/4183650099";
    static constexpr const char* adMobRewardedId = "ca-app-pub-7306144025638122/4183650023";
    static constexpr const char* adMobRewardedIdHf = "ca-app-pub-7306144025638122/4183650057";
    static constexpr const char* adMobRewardedIdMf = "ca-app-pub-7306144025638122/4183650081";
    static constexpr const char* adMobRectBannerId = "ca-app-pub-7306144025638122/4183650111";
    static constexpr const char* adMobAppOpen = "ca-app-pub-7306144025638122/4183650103";
};

}  // namespace Halvane::Ads
