// App-open ads, the revenue hook every format reports to, and the teardown of the ad objects.
#include <utility>

#include "ads/ids_and_constants.h"
#include "ads/networks/admob_ads_network.h"

namespace Halvane::Ads::AdNetworks {
namespace {

// The stamp InitializeAppOpen leaves, so that an ad loaded at once already counts as available.
constexpr double kAppOpenHeadStartSeconds = 2;

}  // namespace

void AdmobAdsNetwork::InitializeAppOpen() {
    if (isInisialized) {
        appOpenLoadTime = UnscaledNow() - kAppOpenHeadStartSeconds;
        LoadAppOpen();
        return;
    }
    Initialize([this](bool ready) {
        if (ready) InitializeAppOpen();
    });
}

void AdmobAdsNetwork::LoadAppOpen() {
    Initialize({});
    if (mOpenAppAd && mIsOpenAppLoaded) return;
    if (mAppOpenId.empty()) return;
    ads_sdk::MobileAds* sdk = ads_sdk::Installed();
    if (sdk == nullptr) return;
    sdk->LoadAppOpen(mAppOpenId, BuildRequest(),
                     life.Guard([this](std::shared_ptr<ads_sdk::AppOpenAd> ad,
                                       const std::optional<ads_sdk::LoadAdError>& error) {
                         life.Next([this, ad = std::move(ad), error]() mutable {
                             OnAppOpenLoaded(std::move(ad), error);
                         });
                     }));
}

void AdmobAdsNetwork::OnAppOpenLoaded(std::shared_ptr<ads_sdk::AppOpenAd> ad,
                                      const std::optional<ads_sdk::LoadAdError>& error) {
    if (!ad || error) {
        mIsOpenAppLoaded = false;
        engine::LogError("aaaFailed to load the ad. AppOpen " + (error ? error->message : ""));
        return;
    }
    if (isAppOpenShowingAd) {
        // The ad on the screen is still the held one: its dismissal must find it, so this one,
        // which could not be shown now anyway, is let go.
        ad->Destroy();
        return;
    }
    mIsOpenAppLoaded = true;
    if (mOpenAppAd && mOpenAppAd != ad) {
        // An earlier request's ad: this one replaces it, and it raises nothing more.
        mOpenAppAd->SetEvents({});
        mOpenAppAd->Destroy();
    }
    mOpenAppAd = std::move(ad);
    if (IdsAndConstants::IsPrivacyAccepted()) ShowAppOpen(mOpenAppCallback);
}

void AdmobAdsNetwork::setAppOpenEvents(const std::shared_ptr<ads_sdk::AppOpenAd>& ad) {
    // The held callback hears every event of this display; events of an ad already released (a
    // second dismissal, a late failure) are not this network's any more.
    auto held = StillHeld(ad, mOpenAppAd);
    ads_sdk::FullScreenEvents events;
    events.closed = life.Guard([this, held] {
        life.Next([this, held] {
            if (!held()) return;
            mOpenAppAd.reset();
            isAppOpenShowingAd = false;
            mIsOpenAppLoaded = false;
            ReportAdsResult(mOpenAppCallback, AdsResult::Finished);
        });
    });
    events.failedToPresent = life.Guard([this, held](const ads_sdk::AdError& error) {
        life.Next([this, held, error] {
            if (!held()) return;
            engine::LogError("aaa Failed to present the openapp ad (reason: " + error.message +
                             ")");
            mOpenAppAd.reset();
            mIsOpenAppLoaded = false;
            // Failed, not Skipped: Skipped tells the holder the ad is on the screen, and the
            // dismissal that would end that never comes for an ad that was never shown.
            ReportAdsResult(mOpenAppCallback, AdsResult::Failed);
        });
    });
    events.opened = life.Guard([this, held] {
        life.Next([this, held] {
            // Once per display, however often the SDK says so.
            if (!held() || isAppOpenShowingAd) return;
            isAppOpenShowingAd = true;
            mIsOpenAppLoaded = false;
            ReportAdsResult(mOpenAppCallback, AdsResult::Skipped);
        });
    });
    events.paid = life.Guard([this, held](const ads_sdk::AdValue& value) {
        life.Next([this, held, value] {
            if (held()) onGetPaidEvent(value, AdType::OpenApp);
        });
    });
    ad->SetEvents(std::move(events));
}

bool AdmobAdsNetwork::IsAppOpenLoaded() {
    return mOpenAppAd && mIsOpenAppLoaded;
}

void AdmobAdsNetwork::ShowAppOpen(AdsResultCallback callback) {
    if (mOpenAppAd && mIsOpenAppLoaded && !isAppOpenShowingAd) {
        mOpenAppCallback = std::move(callback);
        setAppOpenEvents(mOpenAppAd);
        mOpenAppAd->Show();
        appOpenLoadTime = UnscaledNow();
        lastInterstitialShowTime = WholeSecondsSinceStart();
        return;
    }
    ReportAdsResult(callback, AdsResult::Failed);
}

bool AdmobAdsNetwork::IsAppOpenAvailable() {
    return UnscaledNow() - appOpenLoadTime >= appOpenDelayTime;
}

void AdmobAdsNetwork::onGetPaidEvent(const ads_sdk::AdValue& value, AdType adType) {
    if (const auto& listener = paidEventListener.get()) listener(value, adType);
}

void AdmobAdsNetwork::DestroyAll() {
    if (smartBannerAd) {
        HideBanner();
        smartBannerAd->DestroyAll();
        smartBannerAd.reset();
    }
    if (rectBannerAd) {
        rectBannerAd->HideBanner();
        rectBannerAd->DestroyAll();
        rectBannerAd.reset();
    }
    if (mInterstitialAd) {
        mInterstitialAd->SetEvents({});
        mInterstitialAd->Destroy();
        mInterstitialAd.reset();
    }
    if (mRewardAd) {
        mRewardAd->SetEvents({});
        mRewardAd->Destroy();
        mRewardAd.reset();
    }
}

}  // namespace Halvane::Ads::AdNetworks
