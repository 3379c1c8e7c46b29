/*
 * Keeps one banner view and takes it down the price tiers until an ad loads. InitializeBanner
 * picks a tier, has InstanceBanner create the view with its handlers, then loads and hides it; a
 * failed load drops the floor and runs InitializeBanner again. Showing is separate: ShowBanner
 * shows a loaded view at once or leaves a request that OnLoaded fulfils. View events are handled a
 * frame later, and only if their view is still the held one.
 */
#include "ads/networks/admob_banner_ad.h"

#include <utility>

#include "ads/networks/ad_unit_tier.h"
#include "platform/engine.h"

namespace Halvane::Ads::AdNetworks {

AdmobBannerAd::AdmobBannerAd(ads_sdk::AdSize adSize_, std::string bannerId, std::string bannerIdHf,
                             std::string bannerIdMf, bool ShowAdmobHfFirst, bool isInisialize,
                             bool IsBannerEnabled_, std::int32_t countryGroupId_,
                             BannerAnchor BannerPosition_, PaidCallback getPaidCallback)
    : AdmobBannerAd(adSize_, std::move(bannerId), std::move(bannerIdHf), std::move(bannerIdMf),
                    ShowAdmobHfFirst, isInisialize, IsBannerEnabled_, countryGroupId_,
                    std::move(getPaidCallback)) {
    BannerPosition = BannerPosition_;
    // Starts the SDK if need be, but makes no view: that waits for InitializeBanner, which reads
    // the anchor stored above.
    Initialize();
}

AdmobBannerAd::AdmobBannerAd(ads_sdk::AdSize adSize_, std::string bannerId, std::string bannerIdHf,
                             std::string bannerIdMf, bool ShowAdmobHfFirst, bool isInisialize,
                             bool IsBannerEnabled_, std::int32_t countryGroupId_,
                             std::int32_t positionX_, std::int32_t positionY_,
                             PaidCallback getPaidCallback)
    : AdmobBannerAd(adSize_, std::move(bannerId), std::move(bannerIdHf), std::move(bannerIdMf),
                    ShowAdmobHfFirst, isInisialize, IsBannerEnabled_, countryGroupId_,
                    std::move(getPaidCallback)) {
    positionX = positionX_;
    positionY = positionY_;
    // Despite its name this selects the position, not the size: InstanceBanner then places the
    // view at positionX and positionY instead of at an anchor. adSize applies either way.
    useCustomSize = true;
    Initialize();
}

// The shared part of both public constructors. It leaves Initialize to them, so that the position
// is stored first.
AdmobBannerAd::AdmobBannerAd(ads_sdk::AdSize adSize_, std::string bannerId, std::string bannerIdHf,
                             std::string bannerIdMf, bool ShowAdmobHfFirst, bool isInisialize,
                             bool IsBannerEnabled_, std::int32_t countryGroupId_,
                             PaidCallback getPaidCallback)
    : adSize(adSize_),
      mGetPaidCallback(std::move(getPaidCallback)),
      mBannerId(std::move(bannerId)),
      mBannerIdHf(std::move(bannerIdHf)),
      mBannerIdMf(std::move(bannerIdMf)),
      mShowAdmobHfFirst(ShowAdmobHfFirst),
      countryGroupId(countryGroupId_),
      isInisialized(isInisialize),
      IsBannerEnabled(IsBannerEnabled_) {}

// A view left behind would stay on the screen with nobody to hide it.
AdmobBannerAd::~AdmobBannerAd() {
    DestroyAll();
}

void AdmobBannerAd::Initialize() {
    // Makes repeated calls cheap, as InitializeBanner calls this every time. The flag turns true
    // only when the SDK reports back, and InitializeBanner does not wait for that.
    if (isInisialized) return;
    ads_sdk::MobileAds* sdk = ads_sdk::Installed();
    if (sdk == nullptr) return;
    sdk->Initialize(
        life.Guard([this](const ads_sdk::InitializationStatus&) { isInisialized = true; }));
}

void AdmobBannerAd::InitializeBanner() {
    Initialize();
    if (!IsBannerEnabled) return;
    // The old view goes first, since two would overlap on the screen. mIsBannerLoaded must be
    // cleared with it, or LoadBanner would refuse to load the new view. isBannerNeedToShow is left
    // alone, so a show asked for earlier survives the move to a lower tier.
    if (mBannerAd) {
        mBannerAd->Hide();
        mBannerAd->Destroy();
        mBannerAd.reset();
        mIsBannerLoaded = false;
        mIsBannerShowing = false;
    }
    // With all three ids set, group 1 tries HighFloor and then Normal, as MediumFloor is passed
    // over there; with mShowAdmobHfFirst the order is HighFloor, MediumFloor, Normal in every
    // group.
    const AdUnitTier tier =
        SelectAdUnitTier(mBannerIdHf, mBannerIdMf, mBannerId, mShowAdmobHfFirst, countryGroupId);
    if (tier == AdUnitTier::None) return;
    InstanceBanner(AdUnitIdOf(tier, mBannerIdHf, mBannerIdMf, mBannerId));
    // InstanceBanner leaves the pointer null when no SDK is installed or no view could be created.
    if (!mBannerAd) return;
    LoadBanner();
    // Keeps an arriving ad off the screen until ShowBanner asks for it.
    mBannerAd->Hide();
    mIsBannerShowing = false;
}

void AdmobBannerAd::InstanceBanner(const std::string& adUnitId) {
    ads_sdk::MobileAds* sdk = ads_sdk::Installed();
    if (sdk == nullptr) {
        engine::LogError("aaaMobBanner no ads SDK is installed");
        return;
    }
    mBannerAd = useCustomSize ? sdk->CreateBannerViewAt(adUnitId, adSize, positionX, positionY)
                              : sdk->CreateBannerView(adUnitId, adSize, BannerPosition);
    if (!mBannerAd) return;
    // Each handler is deferred to the next frame, and does nothing once this view was replaced.
    auto forThisView = [this, held = StillHeld(mBannerAd, mBannerAd)](std::function<void()> work) {
        // The check sits inside the deferred step because the view can be replaced or destroyed
        // between the event and the next frame.
        life.Next([held, work = std::move(work)] {
            if (held()) work();
        });
    };
    ads_sdk::BannerEvents events;
    events.loaded = life.Guard([this, forThisView] { forThisView([this] { OnLoaded(); }); });
    events.loadFailed = life.Guard([this, forThisView](const ads_sdk::LoadAdError& error) {
        forThisView([this, error] { OnLoadFailed(error); });
    });
    // Opened and closed both take the callback out of mBannerCallback, so whichever comes first
    // answers it: one ShowBanner callback hears at most one result, Finished or Skipped.
    events.opened = life.Guard([this, forThisView] {
        forThisView(
            [this] { ReportAdsResult(std::exchange(mBannerCallback, {}), AdsResult::Finished); });
    });
    events.closed = life.Guard([this, forThisView] {
        forThisView(
            [this] { ReportAdsResult(std::exchange(mBannerCallback, {}), AdsResult::Skipped); });
    });
    // Unlike the show callback, this one stays in place and hears each paid event of the view.
    events.paid = life.Guard([this, forThisView](const ads_sdk::AdValue& value) {
        forThisView([this, value] {
            if (mGetPaidCallback) mGetPaidCallback(value);
        });
    });
    // Attached before InitializeBanner calls LoadBanner, so no outcome of the load is missed.
    mBannerAd->SetEvents(std::move(events));
}

void AdmobBannerAd::LoadBanner() {
    if (IsBannerEnabled && mBannerAd && !mIsBannerLoaded) mBannerAd->Load(BuildRequest());
}

void AdmobBannerAd::OnLoaded() {
    mIsBannerLoaded = true;
    if (isBannerNeedToShow) {
        // The view was hidden right after its load was asked, and the SDK keeps a view hidden
        // before its load hidden when the ad arrives: a show asked for meanwhile is made here.
        mBannerAd->Show();
        mIsBannerShowing = true;
    } else {
        mIsBannerShowing = false;
        mBannerAd->Hide();
    }
    isBannerNeedToShow = false;
}

void AdmobBannerAd::OnLoadFailed(const ads_sdk::LoadAdError& error) {
    mIsBannerLoaded = false;
    engine::LogError("aaaMobBanner failed to load_" + std::to_string(error.code) + "_" +
                     error.message + "_" + error.domain);
    // The failed tier is not stored but worked out again. This gives the same answer because the
    // ids have not changed since InitializeBanner chose, so it must come before the drop below.
    const AdUnitTier tier =
        SelectAdUnitTier(mBannerIdHf, mBannerIdMf, mBannerId, mShowAdmobHfFirst, countryGroupId);
    if (!DropFailedFloor(tier, mBannerIdHf, mBannerIdMf)) return;
    engine::LogError(tier == AdUnitTier::HighFloor ? "aaaMobBanner Hf fail"
                                                   : "aaaMobBanner Mf fail");
    // Selects again from the remaining ids. Each pass has cleared one floor id, so at most two
    // retries can follow before the normal unit ends the chain.
    InitializeBanner();
}

void AdmobBannerAd::SetPosition(BannerAnchor position) {
    if (mBannerAd) mBannerAd->SetPosition(position);
}

bool AdmobBannerAd::IsBannerLoaded() const {
    // Includes the view itself, so ShowBanner may use mBannerAd without a test of its own when
    // this is true.
    return mBannerAd && IsBannerEnabled && mIsBannerLoaded;
}

bool AdmobBannerAd::IsBannerShowing() const {
    return mBannerAd && IsBannerEnabled && mIsBannerShowing;
}

void AdmobBannerAd::ShowBanner(AdsResultCallback callback) {
    // Replaces any earlier callback, which is then never told. Nothing is reported from here: the
    // result comes with the view's opened or closed event.
    mBannerCallback = std::move(callback);
    if (IsBannerLoaded()) {
        mBannerAd->Show();
        mIsBannerShowing = true;
    } else {
        isBannerNeedToShow = true;
    }
}

// The view and its loaded state are kept, so a later ShowBanner can bring the same ad back without
// a new load.
void AdmobBannerAd::HideBanner() {
    if (!mBannerAd) return;
    mBannerAd->Hide();
    mIsBannerShowing = false;
}

void AdmobBannerAd::DestroyAll() {
    // Lets the destructor follow an explicit DestroyAll without harm.
    if (!mBannerAd) return;
    mBannerAd->Hide();
    mIsBannerShowing = false;
    mBannerAd->Destroy();
    // With the pointer gone, events still waiting for the next frame no longer match the held view
    // and are dropped.
    mBannerAd.reset();
}

}  // namespace Halvane::Ads::AdNetworks
