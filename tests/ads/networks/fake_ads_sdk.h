/*
 * Puts each asynchronous answer through one queue: a call writes its line to calls, pushes a
 * closure onto pending_, and Deliver later runs the closures oldest first on the test's own stack.
 * Whether a unit fills is decided when its closure runs, so a test may still change noFill between
 * the request and the delivery. Full-screen ads join their vectors only when a load fills, while
 * banners join theirs on creation. From then on a test raises an ad's events directly through the
 * stored handlers, without the queue, so a handler runs inside the raising call.
 */
#pragma once
// An ads SDK for the network's tests: it records every call as one line ("LoadInterstitial hf"),
// fills or refuses each ad unit as the test says, and holds every completion and event back until
// the test delivers them, as the real SDK raises them later on the main thread. The ads it makes
// stay reachable, so that a test can raise their events in any order, twice or late.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads_sdk.h"

namespace ads_testing {

// Shared part of the three full-screen fakes. Show is left to the derived classes because the
// rewarded one takes a callback. Raising an event does not look at destroyed or canShow, which is
// what lets a test send events late or twice.
template <class Base>
class FakeFullScreenAd : public Base {
  public:
    explicit FakeFullScreenAd(std::string adUnit) : unit(std::move(adUnit)) {}

    void SetEvents(ads_sdk::FullScreenEvents e) override { events = std::move(e); }
    bool CanShowAd() const override { return canShow; }
    void Destroy() override {
        destroyed = true;
        canShow = false;
    }
    std::string ResponseInfo() const override { return "from " + unit; }

    void Open() { Raise(events.opened); }
    void Close() { Raise(events.closed); }
    void FailToPresent() {
        if (events.failedToPresent)
            events.failedToPresent(ads_sdk::AdError{1, "no window", "test", "{}"});
    }
    // A micro is a millionth of the currency unit, so 1234 reports 0.001234 USD.
    void Paid(std::int64_t micros) {
        if (events.paid)
            events.paid(ads_sdk::AdValue{micros, "USD", ads_sdk::AdValuePrecision::Precise});
    }

    std::string unit;
    ads_sdk::FullScreenEvents events;
    bool canShow = true;
    bool destroyed = false;
    int shows = 0;

  protected:
    // An ad can be shown once. The first call counts and clears canShow; a second call, or one
    // after Destroy, leaves shows as it was.
    void Shown() {
        if (canShow) ++shows;
        canShow = false;
    }

  private:
    static void Raise(const std::function<void()>& event) {
        // A handler may be unset, and calling an empty std::function would throw.
        if (event) event();
    }
};

class FakeInterstitial : public FakeFullScreenAd<ads_sdk::InterstitialAd> {
  public:
    using FakeFullScreenAd::FakeFullScreenAd;
    void Show() override { Shown(); }
};

class FakeAppOpen : public FakeFullScreenAd<ads_sdk::AppOpenAd> {
  public:
    using FakeFullScreenAd::FakeFullScreenAd;
    void Show() override { Shown(); }
};

class FakeRewarded : public FakeFullScreenAd<ads_sdk::RewardedAd> {
  public:
    using FakeFullScreenAd::FakeFullScreenAd;
    void Show(std::function<void(const ads_sdk::Reward&)> onRewardEarned) override {
        Shown();
        // Kept until Earn, whether or not the ad could be shown. A later Show replaces it.
        reward = std::move(onRewardEarned);
    }
    void Earn() {
        // The callback is taken out before it is called, so a second Earn does nothing and a
        // callback stored during the call is not lost. Closing the ad does not clear it, so a
        // reward can still arrive after the close.
        if (auto earned = std::exchange(reward, {})) earned(ads_sdk::Reward{"coins", 10});
    }
    std::function<void(const ads_sdk::Reward&)> reward;
};

class FakeSdk;

class FakeBanner : public ads_sdk::BannerView {
  public:
    FakeBanner(FakeSdk& sdk, std::string adUnit) : unit(std::move(adUnit)), sdk_(&sdk) {}

    void SetEvents(ads_sdk::BannerEvents e) override { events = std::move(e); }
    void Load(const ads_sdk::AdRequest&) override;
    void Show() override { visible = true; }
    void Hide() override {
        visible = false;
        // Remembers a hide made while a load is pending, so that the fill does not make the view
        // visible again.
        hiddenBeforeLoad = true;
    }
    void SetPosition(ads_sdk::AdPosition) override {}
    void Destroy() override {
        destroyed = true;
        visible = false;
    }

    std::string unit;
    ads_sdk::BannerEvents events;
    bool visible = false;
    bool hiddenBeforeLoad = false;
    bool destroyed = false;

  private:
    FakeSdk* sdk_;
};

// By default requests are allowed and no form is required, so a test that is not about consent
// need not set anything. An empty error means that the step succeeded.
class FakeConsent : public ads_sdk::ConsentInformation {
  public:
    void RequestConsentInfoUpdate(const ads_sdk::ConsentRequestParameters&,
                                  ads_sdk::ConsentCompletion onUpdated) override;
    bool CanRequestAds() const override { return canRequestAds; }
    ads_sdk::ConsentStatus consentStatus() const override { return status; }
    ads_sdk::PrivacyOptionsRequirementStatus privacyOptionsRequirementStatus() const override {
        return privacy;
    }
    void LoadAndShowConsentFormIfRequired(ads_sdk::ConsentCompletion onDismissed) override;
    void ShowPrivacyOptionsForm(ads_sdk::ConsentCompletion onDismissed) override;

    bool canRequestAds = true;
    ads_sdk::ConsentStatus status = ads_sdk::ConsentStatus::NotRequired;
    ads_sdk::PrivacyOptionsRequirementStatus privacy =
        ads_sdk::PrivacyOptionsRequirementStatus::NotRequired;
    std::optional<ads_sdk::FormError> updateError;
    std::optional<ads_sdk::FormError> formError;
    // What answering the form leaves behind.
    bool canRequestAdsAfterForm = true;
    // Set by FakeSdk's constructor. The update and form methods record and queue through it, so
    // they work only for a consent object that belongs to a FakeSdk.
    FakeSdk* sdk = nullptr;
};

class FakeSdk : public ads_sdk::MobileAds {
  public:
    FakeSdk() { consent_.sdk = this; }

    void SetEventThread(ads_sdk::EventThread) override {}
    void Initialize(std::function<void(const ads_sdk::InitializationStatus&)> onComplete) override {
        calls.push_back("Initialize");
        // The status is read on delivery, so a test can still change it after Initialize was
        // called.
        Later([this, onComplete] { onComplete(status); });
    }
    void LoadInterstitial(std::string_view unit, const ads_sdk::AdRequest&,
                          ads_sdk::LoadCompletion<ads_sdk::InterstitialAd> done) override {
        Load<FakeInterstitial>("LoadInterstitial", unit, interstitials, std::move(done));
    }
    void LoadRewarded(std::string_view unit, const ads_sdk::AdRequest&,
                      ads_sdk::LoadCompletion<ads_sdk::RewardedAd> done) override {
        Load<FakeRewarded>("LoadRewarded", unit, rewarded, std::move(done));
    }
    void LoadAppOpen(std::string_view unit, const ads_sdk::AdRequest&,
                     ads_sdk::LoadCompletion<ads_sdk::AppOpenAd> done) override {
        Load<FakeAppOpen>("LoadAppOpen", unit, appOpens, std::move(done));
    }
    std::shared_ptr<ads_sdk::BannerView> CreateBannerView(std::string_view unit, ads_sdk::AdSize,
                                                          ads_sdk::AdPosition) override {
        // Size and place are dropped here and in CreateBannerViewAt, so both record the same line
        // and a test cannot tell them apart by it.
        return MakeBanner(unit);
    }
    std::shared_ptr<ads_sdk::BannerView> CreateBannerViewAt(std::string_view unit, ads_sdk::AdSize,
                                                            int, int) override {
        return MakeBanner(unit);
    }
    ads_sdk::ConsentInformation& consent() override { return consent_; }
    FakeConsent& consentFake() { return consent_; }

    // Runs every completion and event held back, and those they raise, in order.
    void Deliver() {
        // The limit stops handlers that keep queuing new work from hanging the test. After 1000
        // steps the rest stays pending, and HasPending still reports it.
        for (int guard = 0; guard < 1000 && !pending_.empty(); ++guard) {
            // Moved out and removed before it runs, so the work may queue more, or call Deliver
            // itself, without meeting its own entry again.
            auto next = std::move(pending_.front());
            pending_.pop_front();
            next();
        }
    }
    bool HasPending() const { return !pending_.empty(); }
    void Later(std::function<void()> work) { pending_.push_back(std::move(work)); }
    bool Fills(std::string_view unit) const { return !noFill.contains(std::string(unit)); }

    std::vector<std::string> calls;
    std::set<std::string, std::less<>> noFill;
    ads_sdk::InitializationStatus status;
    std::vector<std::shared_ptr<FakeInterstitial>> interstitials;
    std::vector<std::shared_ptr<FakeRewarded>> rewarded;
    std::vector<std::shared_ptr<FakeAppOpen>> appOpens;
    std::vector<std::shared_ptr<FakeBanner>> banners;

  private:
    // Only Ad is named by the callers; Made and Done are deduced from the vector and the
    // completion.
    template <class Ad, class Made, class Done>
    void Load(const char* what, std::string_view unit, std::vector<std::shared_ptr<Made>>& made,
              Done done) {
        calls.push_back(std::string(what) + " " + std::string(unit));
        // Copied because the view's characters may be gone by the time the closure runs.
        std::string id(unit);
        // The vector is captured by reference. It is a member of the same FakeSdk that owns the
        // queue, so it is there whenever the queue is run.
        Later([this, id, &made, done = std::move(done)] {
            if (!Fills(id)) {
                ads_sdk::LoadAdError error;
                error.code = 3;
                error.message = "No fill";
                error.domain = "test";
                error.fullText = "{ Code: 3 }";
                // The completion gets either a null ad with an error or an ad with no error.
                done(nullptr, error);
                return;
            }
            auto ad = std::make_shared<Ad>(id);
            // Stored before the completion runs, so code called from it already finds the ad at
            // the back of the vector.
            made.push_back(ad);
            done(ad, std::nullopt);
        });
    }
    std::shared_ptr<FakeBanner> MakeBanner(std::string_view unit) {
        calls.push_back("CreateBanner " + std::string(unit));
        auto banner = std::make_shared<FakeBanner>(*this, std::string(unit));
        banners.push_back(banner);
        return banner;
    }

    std::deque<std::function<void()>> pending_;
    FakeConsent consent_;
};

// Defined down here because it needs the complete FakeSdk.
inline void FakeBanner::Load(const ads_sdk::AdRequest&) {
    sdk_->calls.push_back("LoadBanner " + unit);
    // Only hides made after this call count. Hide, then Load, then a fill leaves the view visible;
    // Load, then Hide, then a fill leaves it hidden.
    hiddenBeforeLoad = false;
    sdk_->Later([this] {
        // A view destroyed while its load was pending gets neither loaded nor loadFailed. The
        // object itself is still there, held by the banners vector.
        if (destroyed) return;
        if (sdk_->Fills(unit)) {
            // Comes before the loaded event, so that a hide made in the handler has the last word.
            if (!hiddenBeforeLoad) visible = true;
            if (events.loaded) events.loaded();
        } else if (events.loadFailed) {
            ads_sdk::LoadAdError error;
            error.code = 3;
            error.message = "No fill";
            error.domain = "test";
            events.loadFailed(error);
        }
    });
}

inline void FakeConsent::RequestConsentInfoUpdate(const ads_sdk::ConsentRequestParameters&,
                                                  ads_sdk::ConsentCompletion onUpdated) {
    sdk->calls.push_back("RequestConsentInfoUpdate");
    sdk->Later([this, onUpdated] { onUpdated(updateError); });
}

inline void FakeConsent::LoadAndShowConsentFormIfRequired(ads_sdk::ConsentCompletion onDismissed) {
    sdk->calls.push_back("LoadAndShowConsentForm");
    sdk->Later([this, onDismissed] {
        // Changed before the callback, which therefore sees the new answer. With canRequestAds
        // false and no error, the callback finds canRequestAdsAfterForm's value; with an error, it
        // still finds false.
        if (!formError) canRequestAds = canRequestAdsAfterForm;
        onDismissed(formError);
    });
}

// Unlike the consent form, this one leaves canRequestAds alone.
inline void FakeConsent::ShowPrivacyOptionsForm(ads_sdk::ConsentCompletion onDismissed) {
    sdk->calls.push_back("ShowPrivacyOptionsForm");
    sdk->Later([this, onDismissed] { onDismissed(formError); });
}

}  // namespace ads_testing
