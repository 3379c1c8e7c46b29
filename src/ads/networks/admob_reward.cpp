// Rewarded ads: loaded through the same price tiers as interstitials (no special placement); the
// result is Finished only when the SDK says the user earned the reward.
#include <cstdio>
#include <utility>

#include "ads/networks/admob_ads_network.h"

namespace Halvane::Ads::AdNetworks {
namespace {

// A double as the platform writes one: up to 15 significant digits ("10", "2.5").
std::string AmountText(double amount) {
    // Large enough for the longest finite result: "-1.23456789012345e-308" has 22 characters plus
    // the terminator. Fifteen digits also hide binary rounding, so 0.1 + 0.2 reads "0.3".
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", amount);
    return text;
}

}  // namespace

AdUnitTier AdmobAdsNetwork::RewardTier() const {
    return SelectAdUnitTier(mRewardIdHf, mRewardIdMf, mRewardId, mShowAdmobHfFirst, countryGroupId);
}

// The loaded flag alone is never enough: without a held ad the answer is false, which lets
// ShowReward use mRewardAd without a check of its own.
bool AdmobAdsNetwork::HasShowableReward() const {
    return mRewardAd && (mIsRewardLoaded || mRewardAd->CanShowAd());
}

void AdmobAdsNetwork::InitializeReward(bool) {
    if (!isInisialized) Initialize({});
}

// The text is moved into the closure because the caller's string may be gone by the time the step
// runs.
void AdmobAdsNetwork::showLogError(std::string text) {
    life.Next([text = std::move(text)] { engine::LogError(text); });
}

// Returns without a request while a load is running, an ad is ready, no tier applies or no SDK is
// installed. These exits leave isLoadingReward untouched, so a later call can still load.
void AdmobAdsNetwork::LoadReward() {
    if (isLoadingReward) return;
    Initialize({});
    if (HasShowableReward()) return;
    const AdUnitTier tier = RewardTier();
    if (tier == AdUnitTier::None) return;
    ads_sdk::MobileAds* sdk = ads_sdk::Installed();
    if (sdk == nullptr) return;
    // Set before the request, since OnRewardLoaded clears it and might be called before
    // LoadRewarded returns.
    isLoadingReward = true;
    showLogError("aaaMobReward loading");
    sdk->LoadRewarded(AdUnitIdOf(tier, mRewardIdHf, mRewardIdMf, mRewardId), BuildRequest(),
                      life.Guard([this](std::shared_ptr<ads_sdk::RewardedAd> ad,
                                        const std::optional<ads_sdk::LoadAdError>& error) {
                          OnRewardLoaded(std::move(ad), error);
                      }));
}

void AdmobAdsNetwork::OnRewardLoaded(std::shared_ptr<ads_sdk::RewardedAd> ad,
                                     const std::optional<ads_sdk::LoadAdError>& error) {
    if (!ad || error) {
        const ads_sdk::LoadAdError failure = error.value_or(ads_sdk::LoadAdError{});
        engine::LogError("Rewarded ad failed to load an ad with error : " + failure.fullText);
        // Cleared before the retry below, which would otherwise stop at the first line of
        // LoadReward. mRewardCallback is left alone here, so a failed load reports nothing to a
        // caller of ShowReward.
        isLoadingReward = false;
        mIsRewardLoaded = false;
        engine::LogError("aaaMobReward failed to load_" + std::to_string(failure.code) + "_" +
                         failure.message);
        // Read before DropFailedFloor, because dropping an id changes what RewardTier returns and
        // the log has to name the tier that was dropped. A dropped high floor logs "Hf failed",
        // and LoadReward then picks the tier anew from the ids that are left.
        const AdUnitTier tier = RewardTier();
        if (DropFailedFloor(tier, mRewardIdHf, mRewardIdMf)) {
            engine::LogError(tier == AdUnitTier::HighFloor ? "aaaMobReward Hf failed"
                                                           : "aaaMobReward Mf failed");
            LoadReward();
        }
        return;
    }
    if (mRewardAd) {
        // The events are removed first, so that destroying the replaced ad cannot reach the
        // handlers set for it.
        mRewardAd->SetEvents({});
        mRewardAd->Destroy();
        mRewardAd.reset();
    }
    mRewardAd = std::move(ad);
    setRewardEvents(mRewardAd);
    showLogError("aaaMobReward loaded " + mRewardAd->ResponseInfo());
    isLoadingReward = false;
    mIsRewardLoaded = true;
}

void AdmobAdsNetwork::setRewardEvents(const std::shared_ptr<ads_sdk::RewardedAd>& ad) {
    auto held = StillHeld(ad, mRewardAd);
    ads_sdk::FullScreenEvents events;
    // Closing starts no new load, unlike an interstitial closed with loadOnClose. With the flags
    // reset, the next LoadReward call makes the request, unless CanShowAd still accepts this ad.
    events.closed = life.Guard([this, held] {
        life.Next([this, held] {
            if (!held()) return;
            isLoadingReward = false;
            mIsRewardLoaded = false;
        });
    });
    // An ad that cannot be shown is never closed and never pays out: its caller hears of it now,
    // or it would wait for ever and the controller keep its screen bracket.
    events.failedToPresent = life.Guard([this, held](const ads_sdk::AdError&) {
        // Cleared outside the life.Next step, so the flag stops vouching for the ad before the
        // caller's report is delivered.
        if (held()) mIsRewardLoaded = false;
        life.Next([this, held] {
            if (!held()) return;
            ReportAdsResult(std::exchange(mRewardCallback, {}), AdsResult::Failed);
        });
    });
    events.paid = life.Guard([this, held](const ads_sdk::AdValue& value) {
        life.Next([this, held, value] {
            if (held()) onGetPaidEvent(value, AdType::Rewarded);
        });
    });
    ad->SetEvents(std::move(events));
}

// Ten units of type "coins" log "aaa coins,10". The callback is taken out of its member before it
// is called, so a second reward for the same show finds it empty and reports nothing.
void AdmobAdsNetwork::OnRewardEarned(const ads_sdk::Reward& reward) {
    engine::LogError("aaa " + reward.type + "," + AmountText(reward.amount));
    ReportAdsResult(std::exchange(mRewardCallback, {}), AdsResult::Finished);
}

bool AdmobAdsNetwork::IsRewardLoaded(bool) {
    return HasShowableReward();
}

void AdmobAdsNetwork::ShowReward(AdsResultCallback callback) {
    if (!HasShowableReward()) {
        // Answers the new caller directly and leaves mRewardCallback alone, so a refused show does
        // not displace a callback that is still waiting for its ad.
        ReportAdsResult(callback, AdsResult::Failed);
        return;
    }
    // Stored before Show, because the reward or a failure to present may arrive as soon as the ad
    // is asked to appear.
    mRewardCallback = std::move(callback);
    mRewardAd->Show(life.Guard([this](const ads_sdk::Reward& reward) { OnRewardEarned(reward); }));
    lastRewardShowTime = WholeSecondsSinceStart();
}

// Says only whether an ad unit id is left to request, not whether an ad is ready; that is
// IsRewardLoaded.
bool AdmobAdsNetwork::IsRewardLoadable() {
    return !mRewardId.empty() || !mRewardIdMf.empty() || !mRewardIdHf.empty();
}

}  // namespace Halvane::Ads::AdNetworks
