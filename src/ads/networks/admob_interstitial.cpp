// Interstitials: each load picks one ad unit (the special placement's, else the price tiers), and
// a floor unit that fails is dropped and the next tier loaded at once.
#include <algorithm>
#include <utility>

#include "ads/ids_and_constants.h"
#include "ads/networks/admob_ads_network.h"

namespace Halvane::Ads::AdNetworks {

// The special unit wins over every price tier, but only when its id is set and the current
// location is listed. With mSpecialLocations {3, 7}, location 7 gives Special and location 4 goes
// on to SelectAdUnitTier. The location is read anew on each call, so the answer can change between
// two loads.
AdUnitTier AdmobAdsNetwork::InterstitialTier() const {
    const std::int32_t location = IdsAndConstants::adSpecialLocation.get();
    if (!mInterstitialSpecialId.empty() &&
        std::find(mSpecialLocations.begin(), mSpecialLocations.end(), location) !=
            mSpecialLocations.end()) {
        return AdUnitTier::Special;
    }
    return SelectAdUnitTier(mInterstitialIdHf, mInterstitialIdMf, mInterstitialId,
                            mShowAdmobHfFirst, countryGroupId);
}

void AdmobAdsNetwork::InitializeInterstitial(bool) {
    if (!isInisialized) Initialize({});
}

// Loads at most one ad at a time, and none while one is ready. The early returns leave
// isLoadingInterstitial false, so a later call can try again once there is a tier to load or an
// SDK installed.
void AdmobAdsNetwork::LoadInterstitial() {
    if (isLoadingInterstitial) return;
    Initialize({});
    if (IsInterstitialLoaded(false)) return;
    const AdUnitTier tier = InterstitialTier();
    if (tier == AdUnitTier::None) return;
    ads_sdk::MobileAds* sdk = ads_sdk::Installed();
    if (sdk == nullptr) return;
    std::string adUnitId;
    if (tier == AdUnitTier::Special) {
        engine::LogError("aaa Special location");
        adUnitId = mInterstitialSpecialId;
    } else {
        adUnitId = AdUnitIdOf(tier, mInterstitialIdHf, mInterstitialIdMf, mInterstitialId);
    }
    // Set before the request, because OnInterstitialLoaded clears it and the answer might arrive
    // before LoadInterstitial returns. Set afterwards, it could stay true and block every later
    // load.
    isLoadingInterstitial = true;
    sdk->LoadInterstitial(adUnitId, BuildRequest(),
                          life.Guard([this](std::shared_ptr<ads_sdk::InterstitialAd> ad,
                                            const std::optional<ads_sdk::LoadAdError>& error) {
                              OnInterstitialLoaded(std::move(ad), error);
                          }));
}

void AdmobAdsNetwork::OnInterstitialLoaded(std::shared_ptr<ads_sdk::InterstitialAd> ad,
                                           const std::optional<ads_sdk::LoadAdError>& error) {
    // An error counts as a failure even if an ad came with it, and so does a missing ad without an
    // error; that case logs a default LoadAdError.
    if (!ad || error) {
        const ads_sdk::LoadAdError failure = error.value_or(ads_sdk::LoadAdError{});
        engine::LogError("aaa Admob inters OnAdailedToLoad_ " + std::to_string(failure.code) +
                         " _ " + failure.message);
        isLoadingInterstitial = false;
        mIsInterstitialLoaded = false;
        ReportAdsResult(std::exchange(mInterstitialCallback, {}), AdsResult::Failed);
        // The retry relies on isLoadingInterstitial having been cleared above, or LoadInterstitial
        // would return on its first line. It happens only when DropFailedFloor says so, which
        // keeps a failing normal unit from being requested in a loop.
        if (DropFailedFloor(InterstitialTier(), mInterstitialIdHf, mInterstitialIdMf)) {
            LoadInterstitial();
        }
        return;
    }
    if (mInterstitialAd) {
        // The handlers come off before Destroy, so that tearing down the old ad cannot call back
        // into this object.
        removeInterstitialEvents(mInterstitialAd);
        mInterstitialAd->Destroy();
        mInterstitialAd.reset();
    }
    mInterstitialAd = std::move(ad);
    setInterstitialEvents(mInterstitialAd);
    mIsInterstitialLoaded = true;
    isLoadingInterstitial = false;
}

void AdmobAdsNetwork::setInterstitialEvents(const std::shared_ptr<ads_sdk::InterstitialAd>& ad) {
    // Events of an ad this network no longer holds (replaced or released) are not acted on.
    auto held = StillHeld(ad, mInterstitialAd);
    // One impression per ad, however often the SDK says it opened.
    auto counted = std::make_shared<bool>(false);
    ads_sdk::FullScreenEvents events;
    events.opened = life.Guard([this, held, counted] {
        life.Next([held, counted] {
            // The first opening finds *counted false, sets it and goes on; the second finds true
            // and stops. The flag sits behind a shared_ptr because the lambdas are copied and must
            // all see the same value.
            if (!held() || std::exchange(*counted, true)) return;
            if (const auto& count = saveImpression.get()) count();
        });
    });
    // An ad that cannot be shown (another covers the screen) is never closed: its caller hears
    // of it now, or it would wait for ever and the controller keep its screen bracket.
    events.failedToPresent = life.Guard([this, held](const ads_sdk::AdError&) {
        // Cleared at once rather than in the life.Next step, so the flag does not vouch for this
        // ad while the report is still to come.
        if (held()) mIsInterstitialLoaded = false;
        life.Next([this, held] {
            if (!held()) return;
            ReportAdsResult(std::exchange(mInterstitialCallback, {}), AdsResult::Failed);
        });
    });
    events.closed = life.Guard([this, held] {
        life.Next([this, held] {
            if (!held()) return;
            // Must come before LoadInterstitial: with the flag still true, IsInterstitialLoaded
            // would take the closed ad for a ready one and no new load would start.
            mIsInterstitialLoaded = false;
            if (loadInterstitialOnClose) LoadInterstitial();
            ReportAdsResult(std::exchange(mInterstitialCallback, {}), AdsResult::Finished);
        });
    });
    events.paid = life.Guard([this, held](const ads_sdk::AdValue& value) {
        life.Next([this, held, value] {
            if (held()) onGetPaidEvent(value, AdType::Interstitial);
        });
    });
    ad->SetEvents(std::move(events));
}

void AdmobAdsNetwork::removeInterstitialEvents(const std::shared_ptr<ads_sdk::InterstitialAd>& ad) {
    ad->SetEvents({});
}

// Either the flag or the SDK's own CanShowAd is enough. The argument is ignored, and the warning
// appears on each check made without an ad, including the one in LoadInterstitial.
bool AdmobAdsNetwork::IsInterstitialLoaded(bool) {
    if (mInterstitialAd) return mIsInterstitialLoaded || mInterstitialAd->CanShowAd();
    engine::LogWarning("is admob int not loaded True _False");
    return false;
}

void AdmobAdsNetwork::ShowInterstitial(AdsResultCallback callback, bool loadOnClose) {
    // The callback and loadInterstitialOnClose are both stored before Show, because the ad's
    // events read them and may arrive from that moment on.
    mInterstitialCallback = std::move(callback);
    if (IsInterstitialLoaded(false)) {
        loadInterstitialOnClose = loadOnClose;
        mInterstitialAd->Show();
        lastInterstitialShowTime = WholeSecondsSinceStart();
        return;
    }
    // std::exchange empties the member before the callback runs, so a callback that calls
    // ShowInterstitial again can store its own without it being wiped afterwards.
    ReportAdsResult(std::exchange(mInterstitialCallback, {}), AdsResult::Failed);
}

bool AdmobAdsNetwork::IsInterstitialLoadable() {
    return !mInterstitialId.empty() || !mInterstitialIdMf.empty() || !mInterstitialIdHf.empty();
}

}  // namespace Halvane::Ads::AdNetworks
