#pragma once
// What the ads sandbox does, as its file (`--ads-sandbox FILE`) says: per ad unit id whether it
// fills or fails and how, how long loads take, when a creative may be closed, what the simulated
// user does with it and what it earns; and, for the whole SDK, its start-up, the consent round
// and the age at which an app-open ad expires. Without a file every unit fills after a short
// latency and the user closes each ad after a few seconds. assets/ads-sandbox.example.json shows
// every field.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/result.h"
#include "platform/ads_sdk.h"

namespace ads_sandbox {

// The formats a unit may be kept to, as the file names them.
enum class Format { Interstitial, Rewarded, AppOpen, Banner, Rectangle };
std::string_view FormatName(Format format);
std::optional<Format> FormatNamed(std::string_view name);

// What the simulated user does with a creative once it is on screen.
enum class UserAction {
    Close,  // closes it after `afterSeconds`, or as soon as the close button appears after that
    Watch,  // watches it to the end: to the reward of a rewarded ad, else to the close button
    Leave,  // leaves it after `afterSeconds`, close button or not (the back button): no reward
    Tap,    // taps it after `afterSeconds`, then closes it as Close does
    Wait,   // does nothing: a person (the desktop) or a test closes it
};
std::string_view UserActionName(UserAction action);

// The names the file and the record give these values.
std::string_view PrecisionName(ads_sdk::AdValuePrecision precision);
std::string_view PositionName(ads_sdk::AdPosition position);
std::optional<ads_sdk::AdPosition> PositionNamed(std::string_view name);

struct UserBehaviour {
    UserAction action = UserAction::Close;
    double afterSeconds = 4.0;
};

struct UnitBehaviour {
    // Empty: any format. Otherwise a load of another format fails as an invalid request.
    std::optional<Format> format;
    std::string tier;  // written on the creative ("high floor"); empty when the file gives none
    bool fills = true;
    // The load error when the unit does not fill.
    ads_sdk::AdError error{3, "No fill.", "ads-sandbox", ""};
    double loadSeconds = 0.5;
    // Seconds on screen before the close button appears. For a banner: how long the full-screen
    // content it opens when tapped stays open.
    double closableAfterSeconds = 2.0;
    // Seconds a rewarded ad must be watched to earn the reward.
    double rewardAfterSeconds = 3.0;
    std::string rewardType = "coins";
    double rewardAmount = 1.0;
    UserBehaviour user;
    // Raised after each impression; none when the file says "paid": null.
    std::optional<ads_sdk::AdValue> paid =
        ads_sdk::AdValue{1500, "USD", ads_sdk::AdValuePrecision::Estimated};
    // A full-screen ad that loaded but fails when shown, with this error.
    std::optional<ads_sdk::AdError> presentError;
};

enum class ConsentForm {
    Answered,   // shown for `formSeconds`, then the user consents
    Dismissed,  // shown for `formSeconds`, then closed without an answer
    Failing,    // fails to show, with `formError`
};
std::string_view ConsentFormName(ConsentForm form);

struct ConsentBehaviour {
    bool required = false;        // the user's region asks for consent
    bool obtainedBefore = false;  // ...and the user gave it in an earlier session
    bool updateFails = false;     // the consent information update fails with `updateError`
    ConsentForm form = ConsentForm::Answered;
    double updateSeconds = 0.2;
    double formSeconds = 2.0;
    ads_sdk::FormError updateError{2, "The consent information could not be updated."};
    ads_sdk::FormError formError{5, "The consent form could not be shown."};
};

struct SandboxConfig {
    double startupSeconds = 0.5;
    ads_sdk::InitializationStatus startup{
        {{"SandboxMediationAdapter", {ads_sdk::AdapterState::Ready, "", 20}}}};
    // An app-open ad shown later than this after its load fails to present: it has expired.
    double appOpenExpirySeconds = 4 * 3600.0;
    ConsentBehaviour consent;
    UnitBehaviour otherUnits;  // units the file does not list
    std::map<std::string, UnitBehaviour, std::less<>> units;

    const UnitBehaviour& For(std::string_view adUnitId) const;
};

// Caps on the file, which comes from outside.
inline constexpr std::size_t kMaxFileBytes = 256 * 1024;
inline constexpr std::size_t kMaxUnits = 256;
inline constexpr std::size_t kMaxTextLength = 200;  // ids, messages, tiers: longer ones are cut
inline constexpr double kMaxSeconds = 24 * 3600.0;  // every duration, from 0

// Reads a sandbox file's text. A text that is no JSON object fails; within one, a value of the
// wrong kind or out of range, an unknown format, action or field is one warning line each
// (naming it) and leaves that value at its default, so a file with a slip still runs.
engine::Result<SandboxConfig> ReadSandboxConfig(std::string_view text);
// The same for a file, read no further than kMaxFileBytes.
engine::Result<SandboxConfig> LoadSandboxConfig(const std::filesystem::path& file);

}  // namespace ads_sandbox
