// The ads SDK door stands on its own and can be implemented in full by overriding only its
// essential operations; installing an implementation hands it over and releases the one before.
#include "platform/ads_sdk.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

class NoConsentNeeded : public ads_sdk::ConsentInformation {
  public:
    void RequestConsentInfoUpdate(const ads_sdk::ConsentRequestParameters&,
                                  ads_sdk::ConsentCompletion) override {}
    bool CanRequestAds() const override { return true; }
    ads_sdk::ConsentStatus consentStatus() const override {
        return ads_sdk::ConsentStatus::NotRequired;
    }
    ads_sdk::PrivacyOptionsRequirementStatus privacyOptionsRequirementStatus() const override {
        return ads_sdk::PrivacyOptionsRequirementStatus::NotRequired;
    }
    void LoadAndShowConsentFormIfRequired(ads_sdk::ConsentCompletion) override {}
    void ShowPrivacyOptionsForm(ads_sdk::ConsentCompletion) override {}
};

class NoFillBanner : public ads_sdk::BannerView {
  public:
    void SetEvents(ads_sdk::BannerEvents) override {}
    void Load(const ads_sdk::AdRequest&) override {}
    void Show() override {}
    void Hide() override {}
    void SetPosition(ads_sdk::AdPosition) override {}
    void Destroy() override {}
};

// An SDK that never fills: the least a stand-in overrides.
class NoFillSdk : public ads_sdk::MobileAds {
  public:
    explicit NoFillSdk(std::function<void()> onDestroyed = {})
        : onDestroyed_(std::move(onDestroyed)) {}
    ~NoFillSdk() override {
        if (onDestroyed_) onDestroyed_();
    }

    void SetEventThread(ads_sdk::EventThread) override {}
    void Initialize(std::function<void(const ads_sdk::InitializationStatus&)>) override {}
    void LoadInterstitial(std::string_view, const ads_sdk::AdRequest&,
                          ads_sdk::LoadCompletion<ads_sdk::InterstitialAd>) override {}
    void LoadRewarded(std::string_view, const ads_sdk::AdRequest&,
                      ads_sdk::LoadCompletion<ads_sdk::RewardedAd>) override {}
    void LoadAppOpen(std::string_view, const ads_sdk::AdRequest&,
                     ads_sdk::LoadCompletion<ads_sdk::AppOpenAd>) override {}
    std::shared_ptr<ads_sdk::BannerView> CreateBannerView(std::string_view, ads_sdk::AdSize,
                                                          ads_sdk::AdPosition) override {
        return std::make_shared<NoFillBanner>();
    }
    std::shared_ptr<ads_sdk::BannerView> CreateBannerViewAt(std::string_view, ads_sdk::AdSize, int,
                                                            int) override {
        return std::make_shared<NoFillBanner>();
    }
    ads_sdk::ConsentInformation& consent() override { return consent_; }

  private:
    std::function<void()> onDestroyed_;
    NoConsentNeeded consent_;
};

static_assert(!std::is_abstract_v<NoFillSdk>);
static_assert(!std::is_abstract_v<NoFillBanner>);
static_assert(!std::is_abstract_v<NoConsentNeeded>);

TEST(AdsSdkDoor, InstallingHandsOverAndReleasesThePreviousOutsideTheLock) {
    ASSERT_EQ(ads_sdk::Installed(), nullptr);

    // The first SDK's destructor asks for the installed one, as a stand-in that flushes its
    // record on the way out may: that must not deadlock, and must see its successor.
    ads_sdk::MobileAds* seenOnRelease = nullptr;
    auto first = std::make_shared<NoFillSdk>([&] { seenOnRelease = ads_sdk::Installed(); });
    ads_sdk::Install(std::move(first));
    ASSERT_NE(ads_sdk::Installed(), nullptr);

    auto second = std::make_shared<NoFillSdk>();
    ads_sdk::MobileAds* const secondAddress = second.get();
    ads_sdk::Install(std::move(second));
    EXPECT_EQ(ads_sdk::Installed(), secondAddress);
    EXPECT_EQ(seenOnRelease, secondAddress);

    ads_sdk::Install(nullptr);
    EXPECT_EQ(ads_sdk::Installed(), nullptr);
}

}  // namespace
