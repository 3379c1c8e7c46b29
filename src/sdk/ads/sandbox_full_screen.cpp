/*
 * Plays one simulated full-screen ad from load to close. Show only decides and hands the rest to
 * the core's After; Open then puts the screen entry and raises opened, impression and paid, and
 * PlayUser schedules the reward and the simulated user's acts. onScreen_ is set while the ad is
 * up, and EarnReward, Tap and Close do nothing without it. Scheduled work holds weak pointers, so
 * the object must be owned by a shared_ptr and may go away in between.
 */
#include "sdk/ads/sandbox_full_screen.h"

#include <algorithm>
#include <utility>

namespace ads_sandbox {

namespace {

const ads_sdk::AdError kAlreadyShowing{3, "The ad can't be shown: another ad is showing.",
                                       "ads-sandbox", ""};
const ads_sdk::AdError kExpired{1, "The ad can't be shown: it has expired.", "ads-sandbox", ""};

}  // namespace

// core_ is declared first in the class, so id_ and loadedAt_ can already use it. The app-open
// expiry counts from this moment.
FullScreenPlay::FullScreenPlay(std::shared_ptr<Core> core, Format format, std::string adUnitId,
                               UnitBehaviour behaviour)
    : core_(std::move(core)),
      format_(format),
      adUnitId_(std::move(adUnitId)),
      behaviour_(std::move(behaviour)),
      id_(core_->NextId()),
      loadedAt_(core_->Now()) {}

FullScreenPlay::~FullScreenPlay() {
    if (onScreen_) core_->Remove(*onScreen_);
}

Line FullScreenPlay::Fields() const {
    return Line{{"format", FormatName(format_)}, {"unit", adUnitId_}, {"ad", id_}};
}

void FullScreenPlay::SetEvents(ads_sdk::FullScreenEvents events) {
    core_->Record("call", "SetEvents", Fields());
    if (!destroyed_) events_ = std::move(events);
}

// canShow_ falls with the first Show that is taken and nothing raises it again, so an ad gets one
// showing. Expiry and another ad on screen are left to Show.
bool FullScreenPlay::CanShowAd() const {
    const bool can = canShow_ && !destroyed_;
    // Asked every frame by whatever offers the ad; the record keeps the answers that change, not
    // a line a frame (a write in every frame, and the record's cap reached within minutes).
    if (recordedAnswer_ == can) return can;
    recordedAnswer_ = can;
    Line fields = Fields();
    fields["answer"] = can;
    core_->Record("call", "CanShowAd", fields);
    return can;
}

std::string FullScreenPlay::ResponseInfo() const {
    // The replace handler puts U+FFFD for invalid UTF-8 in the ad unit, where the default one
    // would throw.
    return Line{{"Response ID", id_}, {"Ad unit", adUnitId_}, {"Adapter", "ads-sandbox"}}.dump(
        -1, ' ', false, Line::error_handler_t::replace);
}

void FullScreenPlay::Show(std::function<void(const ads_sdk::Reward&)> onRewardEarned) {
    Line fields = Fields();
    if (destroyed_ || !canShow_) {
        fields["ignored"] = destroyed_ ? "destroyed" : "cannot show";
        core_->Record("call", "Show", fields);
        return;
    }
    core_->Record("call", "Show", fields);
    // Spent before the checks below, so a showing that fails uses the ad up too.
    canShow_ = false;
    std::optional<ads_sdk::AdError> failure;
    // The first reason that holds wins. The expiry is strict: with a limit of 100 s, an ad loaded
    // at 20 has not yet expired at 120.
    if (core_->FullScreenShowing()) {
        failure = kAlreadyShowing;
    } else if (format_ == Format::AppOpen &&
               core_->Now() - loadedAt_ > core_->config().appOpenExpirySeconds) {
        failure = kExpired;
    } else {
        failure = behaviour_.presentError;
    }
    std::weak_ptr<FullScreenPlay> weak = weak_from_this();
    if (failure) {
        core_->After(0, [weak, error = *failure] {
            if (auto self = weak.lock()) self->FailToPresent(error);
        });
        return;
    }
    core_->After(0, [weak, handler = std::move(onRewardEarned)]() mutable {
        if (auto self = weak.lock()) self->Open(std::move(handler));
    });
}

void FullScreenPlay::Destroy() {
    core_->Record("call", "Destroy", Fields());
    destroyed_ = true;
    // Open pauses the app for an ad on screen, so it is resumed only in that case. No closed event
    // follows, as Raise is mute once destroyed_ is set.
    if (onScreen_) {
        core_->Remove(*onScreen_);
        core_->PauseApp(false);
    }
    onScreen_.reset();
    events_ = {};
    onRewardEarned_ = {};
}

template <class Handler, class... Args>
void FullScreenPlay::Raise(std::string_view name, Line fields, const Handler& handler,
                           const Args&... args) {
    if (destroyed_) return;
    // A handler may drop the last outside reference to this ad; keep holds it until RaiseEvent
    // returns.
    const auto keep = shared_from_this();
    RaiseEvent(*core_, name, Fields(), fields, handler, args...);
}

void FullScreenPlay::Later(double delay, void (FullScreenPlay::*work)()) {
    std::weak_ptr<FullScreenPlay> weak = weak_from_this();
    core_->After(delay, [weak, work] {
        auto self = weak.lock();
        if (self && !self->destroyed_) ((*self).*work)();
    });
}

void FullScreenPlay::FailToPresent(const ads_sdk::AdError& error) {
    ads_sdk::AdError full = error;
    full.fullText = FullText(error);
    Raise("failedToPresent", ErrorFields(error), events_.failedToPresent, full);
}

void FullScreenPlay::Open(std::function<void(const ads_sdk::Reward&)> onRewardEarned) {
    if (destroyed_ || core_->tornDown()) return;
    // Asked again, as two ads can both pass Show before either opens; the second then fails here.
    if (core_->FullScreenShowing()) {
        FailToPresent(kAlreadyShowing);
        return;
    }
    onRewardEarned_ = std::move(onRewardEarned);
    shownAt_ = core_->Now();
    ScreenEntry entry;
    entry.creative.kind = Creative::Kind::FullScreen;
    entry.creative.format = format_;
    entry.creative.adUnitId = adUnitId_;
    entry.creative.tier = behaviour_.tier;
    entry.shownAt = shownAt_;
    entry.closableAfter = behaviour_.closableAfterSeconds;
    if (format_ == Format::Rewarded) entry.rewardAfter = behaviour_.rewardAfterSeconds;
    std::weak_ptr<FullScreenPlay> weak = weak_from_this();
    // The core holds this entry and the ad holds the core, so a strong pointer here would close an
    // ownership cycle.
    entry.closeByPerson = [weak] {
        auto self = weak.lock();
        return self && self->Close("person");
    };
    onScreen_ = core_->Put(std::move(entry));
    Raise("opened", Line::object(), events_.opened);
    core_->PauseApp(true);
    Raise("impression", Line::object(), events_.impressionRecorded);
    if (behaviour_.paid)
        Raise("paid", PaidFields(*behaviour_.paid), events_.paid, *behaviour_.paid);
    PlayUser();
}

void FullScreenPlay::PlayUser() {
    const UserBehaviour& user = behaviour_.user;
    const double closable = behaviour_.closableAfterSeconds;
    const bool rewarded = format_ == Format::Rewarded;
    // First, so that a close at the same moment comes after the reward.
    if (rewarded) Later(behaviour_.rewardAfterSeconds, &FullScreenPlay::EarnReward);
    const auto closes = [this](double at) {
        std::weak_ptr<FullScreenPlay> weak = weak_from_this();
        core_->After(at, [weak] {
            if (auto self = weak.lock()) self->Close("user");
        });
    };
    switch (user.action) {
        // Not before the close button: 2 s of patience with a button at 5 s closes at 5.
        case UserAction::Close:
            closes(std::max(user.afterSeconds, closable));
            break;
        case UserAction::Watch:
            // With a reward at 30 s and a button at 5 s, a rewarded ad closes at 30, the other
            // formats at 5.
            closes(rewarded ? std::max(behaviour_.rewardAfterSeconds, closable) : closable);
            break;
        case UserAction::Leave:
            // Leaving skips the button's time: at 2 s a reward due at 30 is lost, since EarnReward
            // then finds no onScreen_.
            closes(user.afterSeconds);
            break;
        case UserAction::Tap:
            Later(user.afterSeconds, &FullScreenPlay::Tap);
            closes(std::max(user.afterSeconds, closable));
            break;
        case UserAction::Wait:
            break;
    }
}

void FullScreenPlay::EarnReward() {
    if (!onScreen_) return;
    if (ScreenEntry* entry = core_->Find(*onScreen_)) entry->rewardEarned = true;
    const ads_sdk::Reward reward{behaviour_.rewardType, behaviour_.rewardAmount};
    // Called at most once per showing, then dropped.
    const auto handler = std::exchange(onRewardEarned_, {});
    // handler is a local, so a Close or Destroy made while it runs clears only the member.
    Raise("rewardEarned", Line{{"type", reward.type}, {"amount", reward.amount}}, handler, reward);
}

void FullScreenPlay::Tap() {
    if (onScreen_) Raise("clicked", Line::object(), events_.clicked);
}

// Returns whether this call closed the ad. Only "person" is held to the button's time here;
// PlayUser has already timed "user".
bool FullScreenPlay::Close(std::string_view by) {
    if (!onScreen_ || destroyed_) return false;
    if (by == "person") {
        const ScreenEntry* entry = core_->Find(*onScreen_);
        // Shown at 10 with a button after 5 s: a click at 14 is refused, one at 15 closes.
        if (entry == nullptr || core_->Now() - entry->shownAt < entry->closableAfter) return false;
    }
    // The state is cleared before closed is raised, so its handler can show the next ad without
    // meeting this entry, and a second Close returns false.
    core_->Remove(*onScreen_);
    onScreen_.reset();
    onRewardEarned_ = {};
    core_->PauseApp(false);
    if (by == "person") {
        // The click comes between frames, as the player's input does; the event, as every other,
        // comes in a frame.
        std::weak_ptr<FullScreenPlay> weak = weak_from_this();
        core_->After(0, [weak] {
            if (auto self = weak.lock())
                self->Raise("closed", Line{{"by", "person"}}, self->events_.closed);
        });
    } else {
        Raise("closed", Line{{"by", by}}, events_.closed);
    }
    return true;
}

}  // namespace ads_sandbox
