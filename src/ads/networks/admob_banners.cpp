// The network's two banners: the adaptive strip along the top and the medium rectangle.
#include <utility>

#include "ads/networks/admob_ads_network.h"

namespace Halvane::Ads::AdNetworks {
namespace {

// The strip's width in dp, as wide as a phone held sideways is sure to have room for.
constexpr int kSmartBannerWidth = 350;

}  // namespace

// Until isInisialized is set, a call only hands over to Initialize with an empty callback and
// returns, so it builds no strip itself. After that the strip object is made once and reused,
// while its view is re-created on each call.
void AdmobAdsNetwork::InitializeBanner() {
    if (!isInisialized) {
        Initialize({});
        return;
    }
    if (!smartBannerAd) {
        // The strip gets its own copies of the ids. A floor id it drops after a failed load is
        // therefore gone for the strip only, and the network's members stay as they were.
        smartBannerAd = std::make_unique<AdmobBannerAd>(
            ads_sdk::AdSize::AnchoredAdaptive(ads_sdk::Orientation::Landscape, kSmartBannerWidth),
            mBannerId, mBannerIdHf, mBannerIdMf, mShowAdmobHfFirst, isInisialized, true,
            countryGroupId, BannerAnchor::Top, [](const ads_sdk::AdValue&) {});
    }
    smartBannerAd->InitializeBanner();
}

// Not a pure query: with no strip yet it starts making one and answers false, so a caller that
// keeps polling also sets the banner going.
bool AdmobAdsNetwork::IsBannerLoaded() {
    if (smartBannerAd) return smartBannerAd->IsBannerLoaded();
    InitializeBanner();
    return false;
}

bool AdmobAdsNetwork::IsBannerShowing() {
    if (smartBannerAd) return smartBannerAd->IsBannerShowing();
    InitializeBanner();
    return false;
}

void AdmobAdsNetwork::ShowBanner(AdsResultCallback callback) {
    if (smartBannerAd) {
        smartBannerAd->ShowBanner(std::move(callback));
        return;
    }
    // This request is not remembered. The caller hears Skipped now, and the strip that
    // InitializeBanner makes loads hidden until ShowBanner is called again.
    InitializeBanner();
    ReportAdsResult(callback, AdsResult::Skipped);
}

void AdmobAdsNetwork::HideBanner() {
    if (smartBannerAd) {
        smartBannerAd->HideBanner();
        return;
    }
    InitializeBanner();
}

// `make` runs only while there is no rectangle, and before this returns. The placement of the
// first call therefore stays: after (10, 20), a call with (50, 60) reloads the same object at (10,
// 20).
void AdmobAdsNetwork::MakeRectBanner(std::function<std::unique_ptr<AdmobBannerAd>()> make) {
    if (!rectBannerAd) rectBannerAd = make();
    rectBannerAd->InitializeBanner();
}

void AdmobAdsNetwork::InitializeRectBanner(std::int32_t positionX, std::int32_t positionY) {
    if (!isInisialized) {
        // The position is captured by value because the answer may come after this call has
        // returned. The method then runs again from the top; when the SDK reports that it is not
        // ready, no rectangle is made.
        Initialize([this, positionX, positionY](bool ready) {
            if (ready) InitializeRectBanner(positionX, positionY);
        });
        return;
    }
    MakeRectBanner([this, positionX, positionY] {
        // Both floor ids are empty and the high-floor flag is false, which leaves the rectangle
        // only its normal id to load.
        return std::make_unique<AdmobBannerAd>(
            ads_sdk::kMediumRectangle, mRectBannerId, "", "", false, true, true, countryGroupId,
            positionX, positionY, life.Guard([this](const ads_sdk::AdValue& value) {
                onGetPaidEvent(value, AdType::ReactBanner);
            }));
    });
}

void AdmobAdsNetwork::InitializeRectBanner(BannerAnchor bannerPosition) {
    if (!isInisialized) {
        Initialize([this, bannerPosition](bool ready) {
            if (ready) InitializeRectBanner(bannerPosition);
        });
        return;
    }
    MakeRectBanner([this, bannerPosition] {
        return std::make_unique<AdmobBannerAd>(ads_sdk::kMediumRectangle, mRectBannerId, "", "",
                                               false, true, true, countryGroupId, bannerPosition,
                                               life.Guard([this](const ads_sdk::AdValue& value) {
                                                   onGetPaidEvent(value, AdType::ReactBanner);
                                               }));
    });
}

bool AdmobAdsNetwork::IsRectBannerLoaded() {
    // Unlike the strip's query this creates nothing, since a rectangle needs a placement and the
    // query has none to give.
    return rectBannerAd && rectBannerAd->IsBannerLoaded();
}

bool AdmobAdsNetwork::IsRectBannerShowing() {
    return rectBannerAd && rectBannerAd->IsBannerShowing();
}

void AdmobAdsNetwork::ShowRectBanner(AdsResultCallback callback) {
    if (rectBannerAd) {
        rectBannerAd->ShowBanner(std::move(callback));
        return;
    }
    ReportAdsResult(callback, AdsResult::Skipped);
}

void AdmobAdsNetwork::HideRectBanner() {
    if (rectBannerAd) rectBannerAd->HideBanner();
}

}  // namespace Halvane::Ads::AdNetworks
