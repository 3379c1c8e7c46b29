// The network as a whole and its start-up: consent through the consent SDK, then the ads SDK with
// the report of its mediation adapters, and the initialize callback the controller waits for.
#include "ads/networks/admob_ads_network.h"

#include <cmath>
#include <utility>

#include "ads/networks/ads_utilties.h"
#include "world/memory_advisor.h"

namespace Halvane::Ads::AdNetworks {
namespace {

// An attempt that has not finished after this many seconds counts as stale.
constexpr float kStaleAttemptSeconds = 5;
// How long a caller that found start-up done, under way or held back waits to be told to retry.
constexpr float kRetrySeconds = 2.0f;

// No start-up while memory is this short; callers are answered and ask again.
bool IsMemoryCritical() {
    using Quality::MemoryAdvisor;
    return MemoryAdvisor::Instance()->memoryState == MemoryAdvisor::MemoryState::Critical;
}

}  // namespace

engine::PerRun<std::function<void()>> AdmobAdsNetwork::saveImpression;
engine::PerRun<std::function<void(const ads_sdk::AdValue&, AdType)>>
    AdmobAdsNetwork::paidEventListener;

AdmobAdsNetwork::AdmobAdsNetwork(std::string interstitialId, std::string interstitialSpecialId,
                                 std::string bannerId, std::string rewardId,
                                 std::string interstitialIdHf, std::string bannerIdHf,
                                 std::string rewardIdHf, std::string interstitialIdMf,
                                 std::string bannerIdMf, std::string rewardIdMf,
                                 std::string rectBannerId, std::string appOpenId,
                                 bool ShowAdmobHfFirst,
                                 std::optional<std::vector<std::int32_t>> specialLocations,
                                 bool _isInisialized, std::function<void(bool)> initializeCallback)
    : mInterstitialId(std::move(interstitialId)),
      mInterstitialSpecialId(std::move(interstitialSpecialId)),
      mInterstitialIdHf(std::move(interstitialIdHf)),
      mInterstitialIdMf(std::move(interstitialIdMf)),
      mBannerId(std::move(bannerId)),
      mBannerIdHf(std::move(bannerIdHf)),
      mBannerIdMf(std::move(bannerIdMf)),
      mRewardId(std::move(rewardId)),
      mRewardIdHf(std::move(rewardIdHf)),
      mRewardIdMf(std::move(rewardIdMf)),
      mRectBannerId(std::move(rectBannerId)),
      mAppOpenId(std::move(appOpenId)),
      mShowAdmobHfFirst(ShowAdmobHfFirst) {
    countryGroupId = AdsUtilties().GetContryGroup();
    engine::LogError("aaa Country group " + std::to_string(countryGroupId));
    if (specialLocations) mSpecialLocations = std::move(*specialLocations);
    // Both stamps start at construction, as if an ad of each kind had just been shown.
    lastInterstitialShowTime = WholeSecondsSinceStart();
    lastRewardShowTime = lastInterstitialShowTime;
    isInisialized = _isInisialized;
    // Last, because Initialize reads isInisialized. When the SDK was already started by a replaced
    // network, this begins nothing and the callback is told true after kRetrySeconds.
    Initialize(std::move(initializeCallback));
}

AdmobAdsNetwork::~AdmobAdsNetwork() {
    DestroyAll();
}

// 2.5 s gives 2 and 3.5 s gives 4, so a stamp can differ from the clock by up to half a second.
std::int64_t AdmobAdsNetwork::WholeSecondsSinceStart() {
    // nearbyint rounds in the default mode: to nearest, halves to the even neighbour.
    return static_cast<std::int64_t>(std::nearbyint(UnscaledNow()));
}

double AdmobAdsNetwork::UnscaledNow() {
    return engine::Runtime::Current().time().UnscaledTimeNow();
}

// Begins an attempt only if start-up is neither done nor under way and memory allows it. Any other
// caller with a callback gets a delayed true, which means "ask again" and not "ready":
// InitializeAppOpen, for one, answers it by checking isInisialized anew.
void AdmobAdsNetwork::Initialize(std::function<void(bool)> callback) {
    if (!isInisialized && !isInitializing && !IsMemoryCritical()) {
        BeginInitializing(std::move(callback));
        return;
    }
    const auto now = static_cast<float>(engine::Runtime::Current().time().unscaledTime());
    // lastInitializingTry holds a deadline, not a start time. An attempt begun at 10 s has the
    // deadline 15: a call at 12 s leaves it alone, a call at 16 s clears the flag. That call
    // itself starts nothing; the next one may.
    if (lastInitializingTry < now) isInitializing = false;
    // LoadAppOpen passes an empty callback: it wants start-up set going but no answer.
    if (!callback) return;
    // Only this caller is answered: a callback pending from the attempt stays pending, to be told
    // when start-up completes.
    life.After(kRetrySeconds, [callback = std::move(callback)] { callback(true); });
}

void AdmobAdsNetwork::BeginInitializing(std::function<void(bool)> callback) {
    // The flag and the deadline are set before the SDK is asked for anything, so that an answer
    // arriving during the calls below clears a flag already set, and a nested Initialize does not
    // begin a second attempt.
    isInitializing = true;
    lastInitializingTry =
        static_cast<float>(engine::Runtime::Current().time().unscaledTime()) + kStaleAttemptSeconds;
    HoldInitializeCallback(std::move(callback));
    ads_sdk::MobileAds* sdk = ads_sdk::Installed();
    if (sdk == nullptr) {
        // Nothing can start: the attempt ends, and its caller is told to try again later.
        engine::LogError("aaa no ads SDK is installed");
        isInitializing = false;
        if (misInitialized) {
            life.After(kRetrySeconds,
                       [callback = std::exchange(misInitialized, {})] { callback(true); });
        }
        return;
    }
    // The handlers change flags and callbacks without a lock, so events are directed to the main
    // thread before any request is made.
    sdk->SetEventThread(ads_sdk::EventThread::Main);
    // If consent already permits ad requests, the update of the consent information is skipped and
    // the SDK starts at once.
    if (sdk->consent().CanRequestAds()) {
        AdmobInitialization();
        return;
    }
    ads_sdk::ConsentRequestParameters parameters;
    parameters.ageOfConsent = ads_sdk::AgeOfConsent::NotUnder;
    sdk->consent().RequestConsentInfoUpdate(
        parameters, life.Guard([this](const std::optional<ads_sdk::FormError>& error) {
            OnConsentInfoUpdated(error);
        }));
}

void AdmobAdsNetwork::HoldInitializeCallback(std::function<void(bool)> callback) {
    // An empty callback must not displace one that is still waiting.
    if (!callback) return;
    if (misInitialized) {
        // Reached when a new attempt follows a stale one whose caller was never answered. The old
        // callback runs at the next frame because it may call Initialize again, which should not
        // happen in the middle of BeginInitializing.
        life.Next([replaced = std::exchange(misInitialized, {})] { replaced(true); });
    }
    misInitialized = std::move(callback);
}

// Decides whether the consent form comes before the SDK start. An error is logged and start-up
// goes on; otherwise the form is asked for only when privacy options are required and consent is
// not yet obtained.
void AdmobAdsNetwork::OnConsentInfoUpdated(const std::optional<ads_sdk::FormError>& consentError) {
    ads_sdk::MobileAds* sdk = ads_sdk::Installed();
    if (sdk == nullptr) return;
    ads_sdk::ConsentInformation& consent = sdk->consent();
    if (consentError) {
        engine::LogError(consentError->message);
        AdmobInitialization();
        return;
    }
    if (consent.privacyOptionsRequirementStatus() !=
            ads_sdk::PrivacyOptionsRequirementStatus::Required ||
        consent.consentStatus() == ads_sdk::ConsentStatus::Obtained) {
        engine::LogInfo("Consent Not Required");
        AdmobInitialization();
        return;
    }
    engine::LogInfo("Obtaining Consent");
    consent.LoadAndShowConsentFormIfRequired(
        life.Guard([this](const std::optional<ads_sdk::FormError>& formError) {
            AdmobInitialization();
            if (formError) engine::LogError(formError->message);
        }));
    // Does not wait for the form if requests are already permitted. AdmobInitialization can
    // therefore run twice in one attempt, here and when the form ends; the pending callback is
    // emptied as it is taken, so it is still told once.
    if (consent.CanRequestAds()) AdmobInitialization();
}

// Before the SDK is up this only asks it to start, and OnSdkInitialized ends the attempt. Once it
// is up, as on a second call after the form, the attempt is closed here.
void AdmobAdsNetwork::AdmobInitialization() {
    if (!isInisialized) {
        if (ads_sdk::MobileAds* sdk = ads_sdk::Installed()) {
            sdk->Initialize(life.Guard(
                [this](const ads_sdk::InitializationStatus& status) { OnSdkInitialized(status); }));
        }
        return;
    }
    // The member is emptied before the call, so code the callback re-enters finds nothing pending.
    if (misInitialized) std::exchange(misInitialized, {})(true);
    isInitializing = false;
}

void AdmobAdsNetwork::OnSdkInitialized(const ads_sdk::InitializationStatus& status) {
    // Set at once and not in the deferred step, so that an Initialize arriving before the next
    // frame does not begin another attempt.
    isInisialized = true;
    isInitializing = false;
    // The status is captured by copy, since the reference may not outlast the SDK's call.
    life.Next([this, status] {
        for (const auto& [adapter, adapterStatus] : status.adapters) {
            // A NotReady adapter is only logged. The loop does not clear isInisialized, so the
            // callback below hears true even if no adapter is ready.
            if (adapterStatus.state == ads_sdk::AdapterState::NotReady) {
                engine::LogError("aaa Adapter: " + adapter + " not ready.");
            } else {
                isInisialized = true;
                engine::LogError("aaa Adapter: " + adapter + " is initialized.");
            }
        }
        if (misInitialized) std::exchange(misInitialized, {})(isInisialized);
        isInitializing = false;
    });
}

void AdmobAdsNetwork::ShowConsentForm() {
    ads_sdk::MobileAds* sdk = ads_sdk::Installed();
    if (sdk == nullptr) return;
    // The handler captures nothing of this object, so it needs no life.Guard.
    sdk->consent().ShowPrivacyOptionsForm([](const std::optional<ads_sdk::FormError>& error) {
        if (error) {
            engine::LogError("Error showing privacy options form with error: " + error->message);
        }
    });
}

}  // namespace Halvane::Ads::AdNetworks
