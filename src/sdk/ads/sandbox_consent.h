// Private to the ads sandbox (its tests aside).
#pragma once
// The consent SDK. An update settles where the user stands as the
// sandbox file says (consent required or not, given before or not, the update failing); the
// consent form and the privacy options form are on screen for the file's time and are then
// answered, dismissed, or fail to show.

#include <memory>
#include <optional>
#include <string_view>

#include "platform/ads_sdk.h"
#include "sdk/ads/sandbox_core.h"

namespace ads_sandbox {

class SandboxConsent final : public ads_sdk::ConsentInformation,
                             public std::enable_shared_from_this<SandboxConsent> {
  public:
    explicit SandboxConsent(std::shared_ptr<Core> core) : core_(std::move(core)) {}

    void RequestConsentInfoUpdate(const ads_sdk::ConsentRequestParameters& parameters,
                                  ads_sdk::ConsentCompletion onUpdated) override;
    bool CanRequestAds() const override;
    ads_sdk::ConsentStatus consentStatus() const override;
    ads_sdk::PrivacyOptionsRequirementStatus privacyOptionsRequirementStatus() const override;
    bool IsConsentFormAvailable() const override;
    void LoadAndShowConsentFormIfRequired(ads_sdk::ConsentCompletion onDismissed) override;
    void ShowPrivacyOptionsForm(ads_sdk::ConsentCompletion onDismissed) override;
    void Reset() override;

  private:
    // Runs `work` on this object after `delay`, unless it is gone by then.
    void Later(double delay, std::function<void(SandboxConsent&)> work);
    Line StateFields() const;
    void Settle();
    // Puts a form on screen for the file's time, then takes it off and completes; `answers`
    // says whether the user consents on it.
    void ShowForm(std::string_view form, bool answers, ads_sdk::ConsentCompletion onDismissed);
    void Fail(std::string_view form, const ads_sdk::FormError& error,
              ads_sdk::ConsentCompletion onDismissed);

    std::shared_ptr<Core> core_;
    ads_sdk::ConsentStatus status_ = ads_sdk::ConsentStatus::Unknown;
    ads_sdk::PrivacyOptionsRequirementStatus privacy_ =
        ads_sdk::PrivacyOptionsRequirementStatus::Unknown;
    bool canRequestAds_ = false;
    bool obtained_ = false;  // consent given on a form this session
    bool formOpen_ = false;
};

}  // namespace ads_sandbox
