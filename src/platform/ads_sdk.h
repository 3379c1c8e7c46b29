#pragma once
// The mobile ads SDK and its consent SDK: the one door from the ad network adapter to the ads it
// loads and shows and to the user's consent for them.
//
// What it provides: start-up with a report on the SDK's mediation adapters; loading of
// interstitial, rewarded and app-open ads by ad unit id, each load ending in an ad object or a
// load error; banner views created at an anchor or at screen coordinates; and, for each of them,
// show, hide where the format has it, destroy, and the events the adapter paces by (opened,
// closed, failed to present, paid, clicked, impression, loaded, load failed, reward earned). The
// consent SDK, reached through consent(), updates the user's consent information, offers the
// consent form when it is required and the privacy options form on request, and says whether ads
// may be requested now.
//
// Limits the system must live with, because the real SDK has them too:
// - Every call is made on the main thread and returns at once; what it starts ends in a
//   completion or an event later, never inside the call itself.
// - Completions and events arrive on the SDK's own threads unless the adapter asks, through
//   SetEventThread(EventThread::Main), for them to be raised on the main thread; then they are
//   queued and delivered at a later point of the same or the next frame. The adapter asks for that
//   before anything else, and the rest of this contract assumes it.
// - Each load calls its completion exactly once: with an ad and no error, or with no ad and an
//   error. Callers still check both, as a port may not hold to it. A load with an empty
//   completion is refused: the SDK logs an error and loads nothing.
// - A full-screen ad can be shown once: CanShowAd() is true from its load until Show() is called
//   (even if presenting then fails) or the ad is destroyed; Show() on an ad that cannot show does
//   nothing.
// - A banner view becomes visible by itself when its ad loads, unless Hide() was called before
//   the load completed; Show() makes it visible again.
// - The SDK reports revenue and errors but keeps no record the system can read back; anything the
//   system wants to remember it stores itself.
//
// Who implements it: the ads SDK sandbox (src/sdk/ads) on the desktop and headless, which fills
// or refuses each ad unit as a JSON file says, plays the user's part (closes, earns, taps) on the
// clock and records every call and event; a phone port maps it onto the SDK itself. The app's
// wiring installs one with Install(); tests install their own.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/installation.h"

namespace ads_sdk {

// ---- Values the SDK hands over. Numbered as the SDK numbers them, because the system logs and
// compares the numbers.

enum class AdapterState { NotReady = 0, Ready = 1 };

// One mediation adapter's state at start-up.
struct AdapterStatus {
    AdapterState state = AdapterState::NotReady;
    std::string description;  // the adapter's own words; may be empty
    int latencyMillis = 0;    // how long the adapter took to start, in milliseconds
};

// The start-up report: adapter class name -> its status. Always present, possibly empty (a build
// without mediation has no adapters).
struct InitializationStatus {
    std::map<std::string, AdapterStatus, std::less<>> adapters;
};

enum class AdValuePrecision { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };

// What one paid event earned.
struct AdValue {
    std::int64_t valueMicros = 0;  // in millionths of the currency unit: 1000000 = 1.00
    std::string currencyCode;      // ISO 4217, e.g. "USD"
    AdValuePrecision precision = AdValuePrecision::Unknown;
};

// Why an ad failed to present (or, as LoadAdError, to load).
struct AdError {
    int code = 0;         // the SDK's or the mediation network's number
    std::string message;  // readable; may be empty
    std::string domain;   // whose number `code` is: the SDK's domain or a mediation network's
    // The SDK's full text form of the error: a JSON-like text that holds at least the code, the
    // message and the domain; what the adapter logs when it logs "the error".
    std::string fullText;
};

struct LoadAdError : AdError {
    std::string responseInfo;  // the SDK's text about the request that failed; may be empty
};

// What the user earned by watching a rewarded ad to its end.
struct Reward {
    std::string type;     // the reward's name as configured for the ad unit, e.g. "coins"
    double amount = 0.0;  // how many of it
};

// A request for one ad. The system makes only plain requests (no keywords, no extras, no custom
// targeting), so it carries nothing yet; it is a type of its own so that a port can give it
// fields without changing a signature.
struct AdRequest {};

// Where a banner view sits. Numbered as the SDK numbers them; the adapter's banner anchor is this.
enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6,
};

enum class Orientation { Current, Portrait, Landscape };

// A banner view's size, in density-independent pixels (dp; 160 dp = one inch).
struct AdSize {
    enum class Kind {
        Fixed,             // exactly width x height
        AnchoredAdaptive,  // full `width`; the SDK picks the height for the orientation
    };
    Kind kind = Kind::Fixed;
    int width = 0;
    // For an anchored adaptive size: 0 until the SDK has chosen, which it does when the view loads.
    int height = 0;
    Orientation orientation = Orientation::Current;  // read for anchored adaptive sizes only

    friend bool operator==(const AdSize&, const AdSize&) = default;

    // An anchored adaptive strip `width` dp wide, as tall as the SDK finds right.
    static constexpr AdSize AnchoredAdaptive(Orientation orientation, int width) {
        return AdSize{Kind::AnchoredAdaptive, width, 0, orientation};
    }
};

// The SDK's standard sizes.
inline constexpr AdSize kBanner{AdSize::Kind::Fixed, 320, 50};
inline constexpr AdSize kLargeBanner{AdSize::Kind::Fixed, 320, 100};
inline constexpr AdSize kMediumRectangle{AdSize::Kind::Fixed, 300, 250};
inline constexpr AdSize kFullBanner{AdSize::Kind::Fixed, 468, 60};
inline constexpr AdSize kLeaderboard{AdSize::Kind::Fixed, 728, 90};

// Where the SDK raises its completions and events.
enum class EventThread {
    Sdk,   // the SDK's own threads, as they come (the SDK's default)
    Main,  // queued to the main thread, delivered at a later point of the same or the next frame
};

// ---- Events. Each handler may be left empty: that event is then not told to anyone. A set of
// handlers given to an ad replaces the ad's previous set; giving an empty set detaches them all.

// The events of every full-screen format (interstitial, rewarded, app-open).
struct FullScreenEvents {
    std::function<void()> opened;  // the ad's full-screen content is on screen
    std::function<void()> closed;  // the user dismissed it: the game is back
    // The ad could not be shown after all; it will not open, and CanShowAd() stays false.
    std::function<void(const AdError&)> failedToPresent;
    std::function<void(const AdValue&)> paid;  // the ad earned money; may come more than once
    std::function<void()> clicked;
    std::function<void()> impressionRecorded;
};

// The events of a banner view.
struct BannerEvents {
    std::function<void()> loaded;  // the view has an ad (and shows it unless hidden before)
    std::function<void(const LoadAdError&)> loadFailed;  // the view stays without an ad
    std::function<void(const AdValue&)> paid;
    std::function<void()> clicked;
    std::function<void()> impressionRecorded;
    std::function<void()> opened;  // the user tapped through to the banner's full-screen content
    std::function<void()> closed;  // that content was closed: the game is back
};

// ---- Ad objects. The SDK makes them; the adapter holds them until it destroys or drops them.

// One loaded full-screen ad of any format.
class FullScreenAd {
  public:
    virtual ~FullScreenAd() = default;

    // Attaches the handlers that tell the adapter what the ad does once shown.
    virtual void SetEvents(FullScreenEvents events) = 0;

    // Whether Show() would show it now; see the limits above for when this turns false. The
    // adapter asks it besides its own loaded flag, which it keeps from the load completion.
    virtual bool CanShowAd() const = 0;

    // Releases the ad: it will not show and raises no further events. Dropping the last
    // reference to an ad does the same, so an ad the adapter merely forgets is released too.
    virtual void Destroy() = 0;

    // The SDK's text about the request that filled this ad (which network, which ad source), for
    // the adapter's log lines; empty where the SDK has none.
    virtual std::string ResponseInfo() const { return {}; }
};

class InterstitialAd : public FullScreenAd {
  public:
    virtual void Show() = 0;
};

class AppOpenAd : public FullScreenAd {
  public:
    virtual void Show() = 0;
};

class RewardedAd : public FullScreenAd {
  public:
    // Shows the ad; `onRewardEarned` is called at most once for this showing, when the user has
    // watched enough to earn the reward (before or after `closed`, as the SDK finds), and is then
    // dropped.
    virtual void Show(std::function<void(const Reward&)> onRewardEarned) = 0;
};

// A banner view: a strip or a rectangle over the game, placed at an anchor or at coordinates.
class BannerView {
  public:
    virtual ~BannerView() = default;

    virtual void SetEvents(BannerEvents events) = 0;

    // Asks for an ad for the view; the answer is `loaded` or `loadFailed`. A view that already
    // has an ad replaces it with the new one when that loads.
    virtual void Load(const AdRequest& request) = 0;

    virtual void Show() = 0;
    virtual void Hide() = 0;

    // Moves the view to an anchor; its size stays.
    virtual void SetPosition(AdPosition position) = 0;
    // Moves the view so that its top-left corner is at (x, y), in dp from the screen's top-left
    // corner. Optional: a port that cannot place a view freely leaves it where it is.
    virtual void SetPositionAt(int x, int y) {
        (void)x;
        (void)y;
    }

    // Removes the view from the screen and releases it; it raises no further events. Dropping the
    // last reference does the same.
    virtual void Destroy() = 0;
};

// ---- The consent SDK.

// Numbered as the consent SDK numbers them.
enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
enum class PrivacyOptionsRequirementStatus { Unknown = 0, NotRequired = 1, Required = 2 };

// Why a consent form or an update failed. Always readable enough to log.
struct FormError {
    int code = 0;  // the platform's own number
    std::string message;
};

// The request's under-age-of-consent tag: whether the user is to be treated as under the age of
// consent. The system always sends NotUnder.
enum class AgeOfConsent { NotUnder, Under };

struct ConsentRequestParameters {
    AgeOfConsent ageOfConsent = AgeOfConsent::NotUnder;
    std::string consentSyncId;  // ties this app's consent to the maker's other apps; "" = none
};

// Called once, with no error on success.
using ConsentCompletion = std::function<void(const std::optional<FormError>& error)>;

class ConsentInformation {
  public:
    virtual ~ConsentInformation() = default;

    // Asks where the user stands (their region, what they already chose). Until the first update
    // of a session completes, ConsentStatus and the privacy options requirement read Unknown and
    // CanRequestAds() reads false, so the adapter updates before it decides to start the ads SDK.
    virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                          ConsentCompletion onUpdated) = 0;

    // Whether ads may be requested now, from what the last update or form left behind. The
    // adapter asks it first, to skip the consent round when consent is already settled.
    virtual bool CanRequestAds() const = 0;

    virtual ConsentStatus consentStatus() const = 0;
    virtual PrivacyOptionsRequirementStatus privacyOptionsRequirementStatus() const = 0;

    // Whether a consent form could be loaded now. Optional: the system decides from the two
    // statuses, so by default no form is said to be available.
    virtual bool IsConsentFormAvailable() const { return false; }

    // Loads the consent form and shows it when consent is required and not yet obtained;
    // `onDismissed` is called when the form is dismissed or fails to show, and also, on a later
    // frame and without error, when no form was needed.
    virtual void LoadAndShowConsentFormIfRequired(ConsentCompletion onDismissed) = 0;

    // Shows the privacy options form, where the user changes an earlier choice. `onDismissed` is
    // called when it is dismissed or fails to show (with an error whose message is readable).
    virtual void ShowPrivacyOptionsForm(ConsentCompletion onDismissed) = 0;

    // Forgets what the user chose, so that the next update starts afresh. Optional: for tests and
    // debug builds; by default nothing is forgotten.
    virtual void Reset() {}
};

// ---- The SDK.

// Called exactly once per load; see the limits above.
template <class Ad>
using LoadCompletion =
    std::function<void(std::shared_ptr<Ad> ad, const std::optional<LoadAdError>& error)>;

class MobileAds {
  public:
    virtual ~MobileAds() = default;

    // Chooses where completions and events arrive. The adapter asks for EventThread::Main before
    // any other call, so that its handlers may touch the engine.
    virtual void SetEventThread(EventThread thread) = 0;

    // Starts the SDK and its mediation adapters. Every call gets its own completion, also a call
    // made while an earlier start-up is under way or after it has completed (then with the report
    // of that start-up), and always later, never inside the call.
    virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;

    // Loads one ad of the format for `adUnitId`. An empty or unknown ad unit id completes with a
    // load error, as a unit that has no fill does.
    virtual void LoadInterstitial(std::string_view adUnitId, const AdRequest& request,
                                  LoadCompletion<InterstitialAd> onLoaded) = 0;
    virtual void LoadRewarded(std::string_view adUnitId, const AdRequest& request,
                              LoadCompletion<RewardedAd> onLoaded) = 0;
    virtual void LoadAppOpen(std::string_view adUnitId, const AdRequest& request,
                             LoadCompletion<AppOpenAd> onLoaded) = 0;

    // Creates a banner view for `adUnitId` at an anchor, or with its top-left corner at (x, y) in
    // dp from the screen's top-left corner. The view has no ad until it is loaded. Never null.
    virtual std::shared_ptr<BannerView> CreateBannerView(std::string_view adUnitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual std::shared_ptr<BannerView> CreateBannerViewAt(std::string_view adUnitId, AdSize size,
                                                           int x, int y) = 0;

    // The consent SDK. Valid for the lifetime of the SDK object; its completions follow the same
    // thread rule as the ads SDK's.
    virtual ConsentInformation& consent() = 0;
};

// The installed SDK, or null when none is. The pointer stays valid until the next Install(), so
// install before the system starts and replace only while nothing uses it (between tests).
inline MobileAds* Installed() {
    return platform::Installation<MobileAds>::Get();
}

// Installs `sdk` (null uninstalls). Safe from any thread.
inline void Install(std::shared_ptr<MobileAds> sdk) {
    platform::Installation<MobileAds>::Set(std::move(sdk));
}

}  // namespace ads_sdk
