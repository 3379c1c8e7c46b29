#pragma once
// The one place through which the game asks for advertising. A single controller lives for the
// whole run and survives scene loads; it owns the primary network (through IAdsNetwork) and the
// secondary one, decides which of them serves each request, paces full-screen ads with time gates
// on the unscaled clock (so pacing goes on while the game's time scale is 0), keeps the layout
// clear of the banner, and holds the ads-free state. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_type.h"
#include "ads/networks/ads_result.h"
#include "ads/networks/app_lovin_ads_network.h"
#include "ads/networks/i_ads_network.h"
#include "backend/keyed_notification.h"
#include "platform/engine.h"
#include "world/memory_advisor.h"

namespace Halvane::Ads {

class AdsController : public engine::Component {
  public:
    // A bit set: a value allows the primary network when it has bit 1 or 2, the secondary one
    // when it has bit 1 or 16.
    enum class AdNetworkType : std::int32_t {
        ShowAllAvailableNetworks = 1,
        Admob = 2,
        AppLovin = 16,
    };
    static bool AllowsPrimary(AdNetworkType network) {
        return (static_cast<std::int32_t>(network) & 3) != 0;
    }
    static bool AllowsSecondary(AdNetworkType network) {
        return (static_cast<std::int32_t>(network) & 17) != 0;
    }

    // The ad formats, as the networks tag their revenue reports.
    using AdType = Halvane::Ads::AdType;

    // Told `show` = false while a full-screen ad holds the screen, true once it may show its own
    // ads again.
    using TempShowHideScreensOtherAds = std::function<void(bool show)>;

    // One panel pushed down by the banner's height.
    struct BannerPanelContainer {
        engine::Ref<engine::RectTransform> panel;
        float extraSpace = 0;
        float size = 1000;
        bool isStretchedAnchor = true;
    };

    static constexpr float REWARD_DELAY = 2.0f;
    static constexpr const char* INTERSTITIAL_DELAYs = "10,45";
    static constexpr std::int64_t DEC_INTERST_AFTER_IMPRE = 7;
    static constexpr float AdsFailCheckTime = 70.0f;
    static constexpr float bannerFreq = 50.0f;
    static constexpr float BannerActivationTime = 5.0f;
    static constexpr float InterstitialSmallDelay = 0.1f;
    // The preference that counts interstitial impressions over all runs of the app.
    static constexpr const char* kTotalAdImpKey = "totalAdImp";

    // The controller: found among the loaded objects or made on an object named "AdsController",
    // then set up.
    static AdsController* Instance();
    // The controller if one is set up, without making one.
    static AdsController* Existing();

    // --- core ---
    void OnRemoteConfigLoad(bool isUpdatedValues, std::int32_t tryCount);
    void loadRemoteParam();
    void InitializeAdmob();
    void ShowConsentForm();
    void MakeAdsFree();
    void MakeAdsNoFree();
    void FailCheck();
    void SaveImpression();
    void GetSavedImpression();
    bool WasDisplayingAd() const { return adWasDisplaying; }
    // A full-screen ad has been decided and has not closed yet: no other may start meanwhile.
    bool IsFullScreenAdUp() const { return fullScreenAdUp; }
    // What a player sees: a full-screen ad is up, or the app is in the background (as it is
    // under every full-screen ad, also one the network shows by itself at start-up).
    bool IsAdOnScreen() const { return fullScreenAdUp || appPaused; }
    // The last full-screen ad decided: how many so far, and the way it came (full_screen_path.h).
    std::uint32_t FullScreenAdsDecided() const { return fullScreenSerial; }
    const char* LastFullScreenPath() const { return fullScreenPath; }

    // --- interstitials ---
    void ShowInterstitial(AdsResultCallback callback, bool checkDelay,
                          AdNetworkType networkToShow = AdNetworkType::ShowAllAvailableNetworks,
                          AdNetworkType periorityNetwork = AdNetworkType::ShowAllAvailableNetworks);
    void ShowExtraInterstitial(AdsResultCallback callback);
    void ShowInterstitialWithMiniGame();
    bool IsInterstitialTimeOk(bool checkDelay) const;
    bool IsInterstitialReady(bool checkDelay, AdNetworkType network);
    void LoadInterstitial(AdNetworkType network);
    float GetLastInterstitialShownTIme() const { return interstitialLastTime; }

    // --- the bracket around every full-screen ad ---
    void tempHideBanners();
    void showBannersFromTemp();
    void waitAndAdDisplayFalseCheck();
    // `key` names the listener for its removal, usually the listening object.
    static void AddTempAdListener(const void* key, TempShowHideScreensOtherAds action);
    static void RemoveTempAdListener(const void* key);

    // --- rewarded and app-open ---
    void ShowRewardAd(AdsResultCallback callback, bool checkDelay);
    bool IsRewardTimeOk(bool checkDelay) const;
    bool IsRewardReady(bool checkDelay);
    void LoadRewarded(AdNetworkType network);
    void ShowAppOpen();
    bool IsAppOpenReady();

    // --- banners and layout (ads_controller_banner.cpp) ---
    void ShowBanner(bool show);
    void ForcefullyHideBanner();
    void HideAllBanners();
    void ProcessBannerUpdate();
    void AddMainPanel(engine::RectTransform& rect, float extraSpace, bool isStretchedAnchor);
    void RemoveMainPanel(engine::RectTransform& rect);
    void AddBannerPanel(engine::RectTransform& rect);
    void RemoveBannerPanel(engine::RectTransform& rect);
    void UpdateBannerSize();
    void SetBannerSize(float size);

    // Test and host access to the networks; the controller owns them.
    AdNetworks::IAdsNetwork* primaryNetwork() { return objAdmob.get(); }
    AdNetworks::AppLovinAdsNetwork* secondaryNetwork() { return objAppLovin.get(); }
    // Replaces the networks (tests hand in scripted ones); the secondary may be null.
    void UseNetworks(std::unique_ptr<AdNetworks::IAdsNetwork> primary,
                     std::unique_ptr<AdNetworks::AppLovinAdsNetwork> secondary);

    // Fields, in the controller's order. Times are seconds of the unscaled clock.
    float InterstitialAdsTime = 2;
    float RewardAdsTime = REWARD_DELAY;
    float adsFailCheckDelay = AdsFailCheckTime;
    std::vector<BannerPanelContainer> mainPanel;
    std::vector<engine::Ref<engine::RectTransform>> bannerPanel;
    Quality::MemoryAdvisor::MemoryState memoryState = Quality::MemoryAdvisor::MemoryState::OK;
    bool AdsEnabled = false;
    bool bannerToggled = false;
    bool showExtraBanner = false;
    float interstitialLastTime = -110;
    float rewardLastTime = -110;
    float lastFailCheckTime = 0;
    float showBannerRequestTime = -1;
    std::unique_ptr<AdNetworks::IAdsNetwork> objAdmob;
    std::unique_ptr<AdNetworks::AppLovinAdsNetwork> objAppLovin;
    float dpxRatio = 1;
    bool isOnRemoteConfigLoaded = false;
    std::int32_t interstitialPeriority = 0;
    bool loadInterstitialOnClose = false;
    std::int32_t lastInterstitialLoadTry = -1;
    std::int32_t rewardPeriority = 0;
    AdNetworkType lastLoadedReardNetwork = AdNetworkType::ShowAllAvailableNetworks;
    float bannerShowTime = 0;
    bool doesShowBanner = false;
    std::int32_t bannerPeriority = 0;
    bool doesNotOtherAd = true;
    bool adWasDisplaying = false;
    std::int32_t totalImpressions = 0;
    // The banner's height in layout units, as SetBannerSize last applied it.
    float bannerSize = 0;

  protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;
    void OnAppPause(bool paused) override;

  private:
    void SetUp();
    float Now() const;
    void RecomputeMemoryState();
    // Runs `action` after `delay` unscaled seconds, if the controller still exists then.
    void After(float delay, std::function<void(AdsController&)> action);
    void OnAdmobInitialized();
    void FlushPreferences();

    // Interstitial paths (ads_controller_interstitial.cpp).
    void ShowOnPrimary(AdsResultCallback callback, const char* path);
    void ShowOnSecondary(AdsResultCallback callback, const char* path);
    void ShowExtraOn(bool primary, AdsResultCallback callback);
    void ReloadAfterRefusal();
    AdsResultCallback InterstitialResultStep(AdsResultCallback callback);

    // Rewarded paths (ads_controller_rewarded.cpp).
    void ShowRewardOn(bool primary, AdsResultCallback callback);
    // The controller's step for every app-open result; the network holds it from its creation.
    AdsResultCallback AppOpenResultStep();
    void OnAppOpenResult(AdsResult result);

    // Banner refresh (ads_controller_banner.cpp).
    void RefreshBanner();
    void OnBannerResult(AdsResult result);

    static engine::Service<AdsController> sInstance;
    static Firebase::KeyedNotification<bool> onTempShowHideOtherScreenAds;

    bool isSetUpDone = false;
    // Set when a full-screen ad is decided, cleared by its result or, as a network may never
    // report one (a rewarded ad left early), by the app's return from the pause that brackets
    // the ad on screen.
    bool fullScreenAdUp = false;
    bool pausedUnderFullScreenAd = false;
    bool appPaused = false;
    int pauseDepth = 0;  // pauses not yet returned from
    // The app went to the background with none of the controller's ads up: the network may have
    // put one up by itself (an app-open ad shows as soon as it loads), so the interstitial gap
    // counts from the return.
    bool pausedWithoutOwnAd = false;
    // A result came while the ad still held the app in the background: the 3 s until
    // adWasDisplaying clears count from the return.
    bool clearDisplayingOnResume = false;
    // Counts the full-screen ads decided, so that the clearing of adWasDisplaying left pending by
    // one ad does not clear it under the next.
    std::uint32_t fullScreenSerial = 0;
    const char* fullScreenPath = "";
    // An app-open ad holds the screen bracket: asked for and not yet over, or on the screen.
    bool appOpenHoldsScreen = false;
    // `path` is the way it was decided by (full_screen_path.h).
    void FullScreenAdStarts(const char* path);
    void FullScreenAdEnds();
    // A network's result for the full-screen ad decided as number `serial`: the ad is over, or,
    // while the app is still in the background under it, over once the app returns. The result
    // of an ad the return already ended, coming after the next ad was decided, is not the next
    // one's.
    void FullScreenAdResult(std::uint32_t serial);
};

}  // namespace Halvane::Ads
