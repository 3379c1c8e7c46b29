#pragma once
// One banner view of the ads SDK with price-tier fallback: picks the ad unit (high floor, medium
// floor, normal, as the country tier allows), creates the view at an anchor or at screen
// coordinates, loads it, shows and hides it, and re-creates it with the next tier when a load
// fails. A view shows itself when its ad loads; this object hides it again unless a show was
// asked for first. The network owns two of them (the top strip and the rectangle); the rectangle
// banner screen component drives one of its own.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ads/networks/ads_result.h"
#include "ads/networks/banner_anchor.h"
#include "ads/networks/owner_life.h"
#include "platform/ads_sdk.h"

namespace Halvane::Ads::AdNetworks {

class AdmobBannerAd {
  public:
    using PaidCallback = std::function<void(const ads_sdk::AdValue&)>;

    // At an anchor.
    AdmobBannerAd(ads_sdk::AdSize adSize, std::string bannerId, std::string bannerIdHf,
                  std::string bannerIdMf, bool ShowAdmobHfFirst, bool isInisialize,
                  bool IsBannerEnabled, std::int32_t countryGroupId, BannerAnchor BannerPosition,
                  PaidCallback getPaidCallback);
    // With its top-left corner at (positionX, positionY), in dp.
    AdmobBannerAd(ads_sdk::AdSize adSize, std::string bannerId, std::string bannerIdHf,
                  std::string bannerIdMf, bool ShowAdmobHfFirst, bool isInisialize,
                  bool IsBannerEnabled, std::int32_t countryGroupId, std::int32_t positionX,
                  std::int32_t positionY, PaidCallback getPaidCallback);
    ~AdmobBannerAd();
    AdmobBannerAd(const AdmobBannerAd&) = delete;
    AdmobBannerAd& operator=(const AdmobBannerAd&) = delete;

    // Starts the ads SDK when nobody has yet (no consent round here).
    void Initialize();
    bool IsInitialized() const { return isInisialized; }
    // (Re)creates the view for the tier that applies now and loads it, hidden.
    void InitializeBanner();
    void SetPosition(BannerAnchor position);
    bool IsBannerLoaded() const;
    bool IsBannerShowing() const;
    // Shows the view now if it has an ad, else as soon as it loads. The callback is held: it gets
    // Finished when the user opens the banner's page and Skipped when that page is closed.
    void ShowBanner(AdsResultCallback callback);
    void HideBanner();
    void DestroyAll();

    // The ids as they stand: a floor id that failed to load reads "".
    const std::string& bannerIdHf() const { return mBannerIdHf; }
    const std::string& bannerIdMf() const { return mBannerIdMf; }

  private:
    // What both public constructors store; they add the placement and start the SDK.
    AdmobBannerAd(ads_sdk::AdSize adSize, std::string bannerId, std::string bannerIdHf,
                  std::string bannerIdMf, bool ShowAdmobHfFirst, bool isInisialize,
                  bool IsBannerEnabled, std::int32_t countryGroupId, PaidCallback getPaidCallback);
    void InstanceBanner(const std::string& adUnitId);
    void LoadBanner();
    static ads_sdk::AdRequest BuildRequest() { return {}; }
    void OnLoaded();
    void OnLoadFailed(const ads_sdk::LoadAdError& error);

    BannerAnchor BannerPosition = BannerAnchor::Top;
    std::int32_t positionX = 0;
    std::int32_t positionY = 0;
    bool useCustomSize = false;
    ads_sdk::AdSize adSize;
    PaidCallback mGetPaidCallback;
    std::string mBannerId;
    std::string mBannerIdHf;
    std::string mBannerIdMf;
    bool mShowAdmobHfFirst = false;
    std::int32_t countryGroupId = 0;
    bool isInisialized = false;
    bool IsBannerEnabled = true;
    std::shared_ptr<ads_sdk::BannerView> mBannerAd;
    bool mIsBannerLoaded = false;
    bool mIsBannerShowing = false;
    bool isBannerNeedToShow = false;
    AdsResultCallback mBannerCallback;

    OwnerLife life;
};

}  // namespace Halvane::Ads::AdNetworks
