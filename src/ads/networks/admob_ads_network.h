#pragma once
// The primary ad network: the mobile ads SDK behind the controller's IAdsNetwork. It settles the
// user's consent and starts the SDK, loads interstitial and rewarded ads through their price tiers
// (the device's country tier, found once when the object is built, picks the floor tried first),
// keeps the top banner and the rectangle banner, loads and shows app-open ads, and routes the SDK's
// revenue reports. Every SDK event it acts on is handled at the next frame of the main-thread
// runner, so the controller's callbacks never run inside the SDK's own dispatch, and none of them
// runs after the object is gone.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_type.h"
#include "ads/networks/ad_unit_tier.h"
#include "ads/networks/admob_banner_ad.h"
#include "ads/networks/ads_result.h"
#include "ads/networks/i_ads_network.h"
#include "ads/networks/owner_life.h"
#include "platform/ads_sdk.h"
#include "platform/engine.h"

namespace Halvane::Ads::AdNetworks {

class AdmobAdsNetwork final : public IAdsNetwork {
  public:
    static constexpr double appOpenDelayTime = 1.0;  // seconds; see IsAppOpenAvailable
    static constexpr std::int64_t DefaultInterstitialDelay = 1;
    static constexpr std::int64_t DefaultRewardDelay = 1;

    // Told each time one of this network's interstitials opens on the screen; the controller
    // sets it to its impression count.
    static engine::PerRun<std::function<void()>> saveImpression;
    // Told of every paid event of the network's interstitial, rewarded, rectangle banner and
    // app-open ads, with the format. Nothing in the game listens; revenue reporting hangs here.
    static engine::PerRun<std::function<void(const ads_sdk::AdValue&, AdType)>> paidEventListener;

    // `specialLocations`: the placement numbers that load `interstitialSpecialId`.
    // `_isInisialized`: the network this one replaces had started the SDK, so consent and start-up
    // are skipped. `initializeCallback` is told when start-up is done (see Initialize).
    AdmobAdsNetwork(std::string interstitialId, std::string interstitialSpecialId,
                    std::string bannerId, std::string rewardId, std::string interstitialIdHf,
                    std::string bannerIdHf, std::string rewardIdHf, std::string interstitialIdMf,
                    std::string bannerIdMf, std::string rewardIdMf, std::string rectBannerId,
                    std::string appOpenId, bool ShowAdmobHfFirst,
                    std::optional<std::vector<std::int32_t>> specialLocations, bool _isInisialized,
                    std::function<void(bool)> initializeCallback);
    ~AdmobAdsNetwork() override;
    AdmobAdsNetwork(const AdmobAdsNetwork&) = delete;
    AdmobAdsNetwork& operator=(const AdmobAdsNetwork&) = delete;

    bool IsInterstitialEnabled() const { return true; }
    bool IsRewardEnabled() const { return true; }
    bool IsBannerEnabled() const { return true; }
    std::int64_t InterstitialDelay() const { return DefaultInterstitialDelay; }
    std::int64_t RewardDelay() const { return DefaultRewardDelay; }

    // ---- Start-up and consent.
    void Initialize(std::function<void(bool)> callback) override;
    bool IsInitialized() override { return isInisialized; }
    void ShowConsentForm() override;

    // ---- Interstitials.
    void InitializeInterstitial(bool forceInit) override;
    bool IsInterstitialLoaded(bool doesCheckDelay) override;
    void LoadInterstitial() override;
    void ShowInterstitial(AdsResultCallback callback, bool loadOnClose) override;
    bool IsInterstitialLoadable() override;

    // ---- Rewarded ads.
    void InitializeReward(bool forceInit) override;
    bool IsRewardLoaded(bool doesCheckDelay) override;
    void LoadReward() override;
    void ShowReward(AdsResultCallback callback) override;
    bool IsRewardLoadable() override;

    // ---- Banners.
    void InitializeBanner() override;
    bool IsBannerLoaded() override;
    bool IsBannerShowing();
    void ShowBanner(AdsResultCallback callback) override;
    void HideBanner() override;
    void InitializeRectBanner(std::int32_t positionX, std::int32_t positionY) override;
    void InitializeRectBanner(BannerAnchor bannerPosition) override;
    bool IsRectBannerLoaded() override;
    bool IsRectBannerShowing();
    void ShowRectBanner(AdsResultCallback callback) override;
    void HideRectBanner() override;

    // ---- App-open ads, revenue, teardown.
    void InitializeAppOpen() override;
    bool IsAppOpenLoaded() override;
    void LoadAppOpen() override;
    void ShowAppOpen(AdsResultCallback callback) override;
    // The callback held before any ShowAppOpen: the one that hears an app-open ad this network
    // shows by itself as soon as it loads (at start-up), so that its owner can step its banners
    // aside around it as around every other full-screen ad.
    void HoldAppOpenCallback(AdsResultCallback callback) { mOpenAppCallback = std::move(callback); }
    bool IsAppOpenAvailable();
    void onGetPaidEvent(const ads_sdk::AdValue& value, AdType adType);
    // Hides and releases the banners and the interstitial and rewarded ads; an app-open ad and
    // every flag and callback stay as they are.
    void DestroyAll();

    // What the chains have left of the floor ids, and the tier found at construction.
    const std::string& interstitialIdHf() const { return mInterstitialIdHf; }
    const std::string& interstitialIdMf() const { return mInterstitialIdMf; }
    const std::string& rewardIdHf() const { return mRewardIdHf; }
    const std::string& rewardIdMf() const { return mRewardIdMf; }
    std::int32_t countryGroup() const { return countryGroupId; }

  private:
    // Start-up.
    void BeginInitializing(std::function<void(bool)> callback);
    void OnConsentInfoUpdated(const std::optional<ads_sdk::FormError>& consentError);
    void AdmobInitialization();
    void OnSdkInitialized(const ads_sdk::InitializationStatus& status);
    // Holds `callback` as the pending one; one it replaces is told true at the next frame, so
    // that no caller waits for good.
    void HoldInitializeCallback(std::function<void(bool)> callback);

    // Interstitials.
    AdUnitTier InterstitialTier() const;
    void OnInterstitialLoaded(std::shared_ptr<ads_sdk::InterstitialAd> ad,
                              const std::optional<ads_sdk::LoadAdError>& error);
    void setInterstitialEvents(const std::shared_ptr<ads_sdk::InterstitialAd>& ad);
    void removeInterstitialEvents(const std::shared_ptr<ads_sdk::InterstitialAd>& ad);

    // Rewarded ads.
    AdUnitTier RewardTier() const;
    bool HasShowableReward() const;
    void OnRewardLoaded(std::shared_ptr<ads_sdk::RewardedAd> ad,
                        const std::optional<ads_sdk::LoadAdError>& error);
    void setRewardEvents(const std::shared_ptr<ads_sdk::RewardedAd>& ad);
    void OnRewardEarned(const ads_sdk::Reward& reward);
    // Writes `text` to the error log at the runner's next frame.
    void showLogError(std::string text);

    // App-open ads.
    void OnAppOpenLoaded(std::shared_ptr<ads_sdk::AppOpenAd> ad,
                         const std::optional<ads_sdk::LoadAdError>& error);
    void setAppOpenEvents(const std::shared_ptr<ads_sdk::AppOpenAd>& ad);

    // Banners: the rectangle's shared part once the SDK is up.
    void MakeRectBanner(std::function<std::unique_ptr<AdmobBannerAd>()> make);

    static ads_sdk::AdRequest BuildRequest() { return {}; }
    // Real time since the app started, to the nearest whole second (halves to even).
    static std::int64_t WholeSecondsSinceStart();
    static double UnscaledNow();

    bool isInisialized = false;
    std::int64_t lastInterstitialShowTime = 0;
    std::int64_t lastRewardShowTime = 0;
    std::string mInterstitialId;
    std::string mInterstitialSpecialId;
    std::string mInterstitialIdHf;
    std::string mInterstitialIdMf;
    std::string mBannerId;
    std::string mBannerIdHf;
    std::string mBannerIdMf;
    std::string mRewardId;
    std::string mRewardIdHf;
    std::string mRewardIdMf;
    std::string mRectBannerId;
    std::string mAppOpenId;
    bool mShowAdmobHfFirst = false;
    std::int32_t countryGroupId = 0;
    std::vector<std::int32_t> mSpecialLocations;
    bool isInitializing = false;
    float lastInitializingTry = 0;  // unscaled time after which the attempt counts as stale
    std::function<void(bool)> misInitialized;

    std::shared_ptr<ads_sdk::InterstitialAd> mInterstitialAd;
    bool mIsInterstitialLoaded = false;
    AdsResultCallback mInterstitialCallback;
    bool loadInterstitialOnClose = false;
    bool isLoadingInterstitial = false;

    std::shared_ptr<ads_sdk::RewardedAd> mRewardAd;
    bool mIsRewardLoaded = false;
    AdsResultCallback mRewardCallback;
    bool isLoadingReward = false;

    std::unique_ptr<AdmobBannerAd> smartBannerAd;
    std::unique_ptr<AdmobBannerAd> rectBannerAd;

    std::shared_ptr<ads_sdk::AppOpenAd> mOpenAppAd;
    bool isAppOpenShowingAd = false;
    double appOpenLoadTime = 0;  // unscaled seconds: the engine's clock stands for the wall clock
    bool mIsOpenAppLoaded = false;
    AdsResultCallback mOpenAppCallback;

    // Last, so that it ends first: nothing deferred runs against a half-destroyed object.
    OwnerLife life;
};

}  // namespace Halvane::Ads::AdNetworks
