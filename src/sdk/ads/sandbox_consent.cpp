/*
 * Plays out a consent round from the sandbox config, with every outcome arriving through the
 * core's queue instead of inside the caller's call. An update settles the status, the privacy
 * requirement and the permission to request ads; the form calls branch on those fields, so an
 * update has to succeed before a form can show. Showing a form puts an entry on the core's screen
 * and queues the work that takes it off, and an answered form settles the state again. Calls and
 * outcomes go to the core's record, outcomes just before the caller's completion runs.
 */
#include "sdk/ads/sandbox_consent.h"

#include <utility>

namespace ads_sandbox {

namespace {

// Given when a form of either kind is asked for while another is still on screen.
const ads_sdk::FormError kFormOpen{4, "A form is already showing."};
const ads_sdk::FormError kNoPrivacyOptions{4, "The privacy options form is not required."};

std::string_view StatusName(ads_sdk::ConsentStatus status) {
    switch (status) {
        case ads_sdk::ConsentStatus::NotRequired:
            return "notRequired";
        case ads_sdk::ConsentStatus::Required:
            return "required";
        case ads_sdk::ConsentStatus::Obtained:
            return "obtained";
        case ads_sdk::ConsentStatus::Unknown:
            break;
    }
    return "unknown";
}

std::string_view PrivacyName(ads_sdk::PrivacyOptionsRequirementStatus status) {
    switch (status) {
        case ads_sdk::PrivacyOptionsRequirementStatus::NotRequired:
            return "notRequired";
        case ads_sdk::PrivacyOptionsRequirementStatus::Required:
            return "required";
        case ads_sdk::PrivacyOptionsRequirementStatus::Unknown:
            break;
    }
    return "unknown";
}

}  // namespace

// The queued work holds this object weakly, so a pending completion does not keep it alive; if it
// is gone when the work comes due, the completion is dropped uncalled. The object must be owned by
// a shared_ptr, or the weak pointer is empty and nothing runs. After the core's teardown nothing
// is queued either.
void SandboxConsent::Later(double delay, std::function<void(SandboxConsent&)> work) {
    std::weak_ptr<SandboxConsent> weak = weak_from_this();
    core_->After(delay, [weak, work = std::move(work)] {
        if (auto self = weak.lock()) work(*self);
    });
}

Line SandboxConsent::StateFields() const {
    return Line{{"consentStatus", StatusName(status_)},
                {"privacyOptions", PrivacyName(privacy_)},
                {"canRequestAds", canRequestAds_}};
}

void SandboxConsent::RequestConsentInfoUpdate(const ads_sdk::ConsentRequestParameters& parameters,
                                              ads_sdk::ConsentCompletion onUpdated) {
    core_->Record(
        "call", "RequestConsentInfoUpdate",
        Line{{"underAgeOfConsent", parameters.ageOfConsent == ads_sdk::AgeOfConsent::Under},
             {"consentSyncId", parameters.consentSyncId}});
    const ConsentBehaviour& consent = core_->config().consent;
    Later(consent.updateSeconds, [onUpdated = std::move(onUpdated)](SandboxConsent& self) {
        const ConsentBehaviour& behaviour = self.core_->config().consent;
        // A failed update returns before Settle, so the status from an earlier update stays in
        // force.
        if (behaviour.updateFails) {
            self.core_->Record("event", "consentInfoUpdateFailed",
                               Line{{"code", behaviour.updateError.code},
                                    {"message", behaviour.updateError.message}});
            if (onUpdated) onUpdated(behaviour.updateError);
            return;
        }
        // Settled before the record and the completion, so both see the new state.
        self.Settle();
        self.core_->Record("event", "consentInfoUpdated", self.StateFields());
        if (onUpdated) onUpdated(std::nullopt);
    });
}

// Works the three state fields out together from the config and obtained_. With required true and
// no earlier consent the status is Required and ads may not be requested; once a form sets
// obtained_, the same call gives Obtained and allows them.
void SandboxConsent::Settle() {
    const ConsentBehaviour& consent = core_->config().consent;
    if (!consent.required) {
        status_ = ads_sdk::ConsentStatus::NotRequired;
        privacy_ = ads_sdk::PrivacyOptionsRequirementStatus::NotRequired;
        canRequestAds_ = true;
        return;
    }
    // Stays Required after consent is obtained, which is what lets the privacy options form open
    // later.
    privacy_ = ads_sdk::PrivacyOptionsRequirementStatus::Required;
    const bool obtained = consent.obtainedBefore || obtained_;
    status_ = obtained ? ads_sdk::ConsentStatus::Obtained : ads_sdk::ConsentStatus::Required;
    canRequestAds_ = obtained;
}

bool SandboxConsent::CanRequestAds() const {
    core_->Record("call", "CanRequestAds", Line{{"answer", canRequestAds_}});
    return canRequestAds_;
}

ads_sdk::ConsentStatus SandboxConsent::consentStatus() const {
    core_->Record("call", "ConsentStatus", Line{{"answer", StatusName(status_)}});
    return status_;
}

ads_sdk::PrivacyOptionsRequirementStatus SandboxConsent::privacyOptionsRequirementStatus() const {
    core_->Record("call", "PrivacyOptionsRequirementStatus",
                  Line{{"answer", PrivacyName(privacy_)}});
    return privacy_;
}

// A form set to fail counts as unavailable here, though LoadAndShowConsentFormIfRequired still
// tries it and reports its error.
bool SandboxConsent::IsConsentFormAvailable() const {
    const bool available = status_ == ads_sdk::ConsentStatus::Required &&
                           core_->config().consent.form != ConsentForm::Failing;
    core_->Record("call", "IsConsentFormAvailable", Line{{"answer", available}});
    return available;
}

void SandboxConsent::LoadAndShowConsentFormIfRequired(ads_sdk::ConsentCompletion onDismissed) {
    core_->Record("call", "LoadAndShowConsentFormIfRequired", StateFields());
    const ConsentBehaviour& consent = core_->config().consent;
    // Unknown takes this path too, so a call before the first successful update completes without
    // showing a form.
    if (status_ != ads_sdk::ConsentStatus::Required) {
        // No form is needed: completed on a later frame without an error.
        Later(0, [onDismissed = std::move(onDismissed)](SandboxConsent& self) {
            self.core_->Record("event", "consentFormDismissed",
                               Line{{"form", "consent"}, {"shown", false}});
            if (onDismissed) onDismissed(std::nullopt);
        });
        return;
    }
    if (consent.form == ConsentForm::Failing) {
        Fail("consent", consent.formError, std::move(onDismissed));
        return;
    }
    ShowForm("consent", consent.form == ConsentForm::Answered, std::move(onDismissed));
}

void SandboxConsent::ShowPrivacyOptionsForm(ads_sdk::ConsentCompletion onDismissed) {
    core_->Record("call", "ShowPrivacyOptionsForm", StateFields());
    const ConsentBehaviour& consent = core_->config().consent;
    // Checked before the failing form, so a user who needs no privacy options gets that error
    // whatever the config says of the form.
    if (privacy_ != ads_sdk::PrivacyOptionsRequirementStatus::Required) {
        Fail("privacyOptions", kNoPrivacyOptions, std::move(onDismissed));
    } else if (consent.form == ConsentForm::Failing) {
        Fail("privacyOptions", consent.formError, std::move(onDismissed));
    } else {
        // The user reviews the choice and keeps it.
        ShowForm("privacyOptions", false, std::move(onDismissed));
    }
}

// Work already queued still runs, and formOpen_ is kept because a form on screen stays there until
// its own work removes it. Consent the config marks as obtained before returns with the next
// update.
void SandboxConsent::Reset() {
    core_->Record("call", "Reset");
    status_ = ads_sdk::ConsentStatus::Unknown;
    privacy_ = ads_sdk::PrivacyOptionsRequirementStatus::Unknown;
    canRequestAds_ = false;
    obtained_ = false;
}

void SandboxConsent::Fail(std::string_view form, const ads_sdk::FormError& error,
                          ads_sdk::ConsentCompletion onDismissed) {
    // The name and the error are copied into the work, which outlives this call and its arguments.
    Later(0, [form = std::string(form), error,
              onDismissed = std::move(onDismissed)](SandboxConsent& self) {
        self.core_->Record("event", "consentFormFailed",
                           Line{{"form", form}, {"code", error.code}, {"message", error.message}});
        if (onDismissed) onDismissed(error);
    });
}

void SandboxConsent::ShowForm(std::string_view form, bool answers,
                              ads_sdk::ConsentCompletion onDismissed) {
    if (formOpen_) {
        Fail(form, kFormOpen, std::move(onDismissed));
        return;
    }
    // Set at once, not when the work runs, so a second request in the same frame is refused.
    formOpen_ = true;
    ScreenEntry entry;
    entry.creative.kind = Creative::Kind::ConsentForm;
    entry.shownAt = core_->Now();
    const std::uint64_t key = core_->Put(std::move(entry));
    core_->Record("event", "consentFormShown", Line{{"form", form}});
    // With formSeconds at 2, a form shown at 10.0 comes down in the first frame that starts at
    // 12.0 or later.
    Later(core_->config().consent.formSeconds,
          [key, form = std::string(form), answers,
           onDismissed = std::move(onDismissed)](SandboxConsent& self) {
              // The screen entry and the flag are cleared before the completion, so the completion
              // may open another form straight away.
              self.core_->Remove(key);
              self.formOpen_ = false;
              if (answers) {
                  // Set first, because Settle reads it.
                  self.obtained_ = true;
                  self.Settle();
              }
              Line fields{{"form", form}, {"shown", true}, {"answered", answers}};
              Merge(fields, self.StateFields());
              self.core_->Record("event", "consentFormDismissed", fields);
              // No error is passed even when the form closed unanswered; the caller learns the
              // outcome from the status or CanRequestAds.
              if (onDismissed) onDismissed(std::nullopt);
          });
}

}  // namespace ads_sandbox
