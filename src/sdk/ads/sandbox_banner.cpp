/*
 * Plays one banner's life against the shared Core. Load queues Complete, which raises loaded or
 * failedToLoad; UpdateScreen then makes the screen entry match the view's ad, place and hidden
 * flag. On an ad's first showing it raises the impression and may queue Tap, which in turn queues
 * CloseContent. Events go through Raise, which falls silent once the view is destroyed. Queued
 * steps hold weak pointers, so the view must be owned by a shared_ptr and may die while they wait.
 */
#include "sdk/ads/sandbox_banner.h"

#include <utility>

namespace ads_sandbox {

namespace {

// The height the SDK picks for an anchored adaptive strip once its ad loads: a phone's strip,
// taller on wide screens.
int AdaptiveHeight(int width) {
    // A width of 728 gives 90, 727 gives 50.
    return width >= 728 ? 90 : 50;
}

}  // namespace

// The parameter is moved from first, so id_ must come from the member core_, which is declared,
// and so set, before it.
SandboxBannerView::SandboxBannerView(std::shared_ptr<Core> core, std::string adUnitId,
                                     ads_sdk::AdSize size, Place place)
    : core_(std::move(core)),
      adUnitId_(std::move(adUnitId)),
      size_(size),
      place_(place),
      id_(core_->NextId()) {}

SandboxBannerView::~SandboxBannerView() {
    // Covers a view dropped without Destroy; after Destroy, onScreen_ is empty.
    if (onScreen_) core_->Remove(*onScreen_);
}

Format SandboxBannerView::format() const {
    return size_ == ads_sdk::kMediumRectangle ? Format::Rectangle : Format::Banner;
}

Line SandboxBannerView::Fields() const {
    return Line{{"format", FormatName(format())}, {"unit", adUnitId_}, {"ad", id_}};
}

void SandboxBannerView::SetEvents(ads_sdk::BannerEvents events) {
    core_->Record("call", "SetEvents", Fields());
    if (!destroyed_) events_ = std::move(events);
}

void SandboxBannerView::Load(const ads_sdk::AdRequest& /*request*/) {
    Line fields = Fields();
    if (destroyed_) fields["ignored"] = "destroyed";
    core_->Record("call", "Load", fields);
    if (destroyed_) return;
    // Numbers the loads so that only the latest is answered: after two quick calls loads_ is 2,
    // and Complete(1) does nothing.
    const std::uint64_t load = ++loads_;
    const UnitBehaviour& unit = core_->config().For(adUnitId_);
    std::weak_ptr<SandboxBannerView> weak = weak_from_this();
    core_->After(unit.loadSeconds, [weak, load] {
        if (auto self = weak.lock()) self->Complete(load);
    });
}

template <class Handler, class... Args>
void SandboxBannerView::Raise(std::string_view name, Line fields, const Handler& handler,
                              const Args&... args) {
    if (destroyed_) return;
    // A handler may drop the last outside reference to the view; this one keeps it alive until the
    // handler returns.
    const auto keep = shared_from_this();
    RaiseEvent(*core_, name, Fields(), fields, handler, args...);
}

void SandboxBannerView::Complete(std::uint64_t load) {
    if (destroyed_ || load != loads_) return;
    const std::optional<ads_sdk::AdError> error = core_->LoadError(adUnitId_, format());
    if (error) {
        // adLoad_ stays as it was, so a failed reload leaves the earlier ad on screen.
        Raise("failedToLoad", ErrorFields(*error), events_.loadFailed, LoadFailure(*error));
        return;
    }
    // Set before loaded is raised, so a handler that calls Show or Hide already acts on the new
    // ad.
    adLoad_ = load;
    if (size_.kind == ads_sdk::AdSize::Kind::AnchoredAdaptive) {
        size_.height = AdaptiveHeight(size_.width);
    }
    Raise("loaded", Line::object(), events_.loaded);
    UpdateScreen();
}

void SandboxBannerView::UpdateScreen() {
    if (destroyed_ || core_->tornDown()) return;
    const bool visible = adLoad_ != 0 && !hidden_;
    if (!visible) {
        if (onScreen_) core_->Remove(*onScreen_);
        onScreen_.reset();
        return;
    }
    const UnitBehaviour& unit = core_->config().For(adUnitId_);
    ScreenEntry entry;
    entry.creative.kind = Creative::Kind::Banner;
    entry.creative.format = format();
    entry.creative.adUnitId = adUnitId_;
    entry.creative.tier = unit.tier;
    entry.creative.anchored = place_.anchored;
    entry.creative.position = place_.position;
    entry.creative.x = place_.x;
    entry.creative.y = place_.y;
    entry.creative.widthDp = size_.width;
    entry.creative.heightDp = size_.height;
    entry.shownAt = core_->Now();
    if (onScreen_) {
        if (ScreenEntry* shown = core_->Find(*onScreen_)) {
            // A move or a new ad keeps the time the view came on screen; Hide then Show starts it
            // anew.
            entry.shownAt = shown->shownAt;
            *shown = std::move(entry);
        }
    } else {
        onScreen_ = core_->Put(std::move(entry));
    }
    if (impression_ == adLoad_) return;
    // Marked before the events, so a handler that calls Show can't count the ad twice. Hiding and
    // showing load 1 again adds nothing; load 2 counts its own impression.
    impression_ = adLoad_;
    Raise("impression", Line::object(), events_.impressionRecorded);
    if (unit.paid) Raise("paid", PaidFields(*unit.paid), events_.paid, *unit.paid);
    if (unit.user.action == UserAction::Tap) {
        std::weak_ptr<SandboxBannerView> weak = weak_from_this();
        const std::uint64_t seen = adLoad_;
        core_->After(unit.user.afterSeconds, [weak, seen] {
            auto self = weak.lock();
            // A tap that falls due while the view is hidden, or after a newer ad came, is dropped
            // and not queued again.
            if (self && self->adLoad_ == seen && self->onScreen_) self->Tap();
        });
    }
}

void SandboxBannerView::Tap() {
    if (contentOpen_) return;
    contentOpen_ = true;
    Raise("clicked", Line::object(), events_.clicked);
    Raise("opened", Line::object(), events_.opened);
    std::weak_ptr<SandboxBannerView> weak = weak_from_this();
    core_->After(core_->config().For(adUnitId_).closableAfterSeconds, [weak] {
        if (auto self = weak.lock()) self->CloseContent();
    });
}

void SandboxBannerView::CloseContent() {
    if (!contentOpen_) return;
    contentOpen_ = false;
    Raise("closed", Line{{"by", "user"}}, events_.closed);
}

void SandboxBannerView::Show() {
    core_->Record("call", "Show", Fields());
    hidden_ = false;
    UpdateScreen();
}

void SandboxBannerView::Hide() {
    core_->Record("call", "Hide", Fields());
    hidden_ = true;
    UpdateScreen();
}

void SandboxBannerView::SetPosition(ads_sdk::AdPosition position) {
    Line fields = Fields();
    fields["position"] = PositionName(position);
    core_->Record("call", "SetPosition", fields);
    place_ = Place{true, position, 0, 0};
    UpdateScreen();
}

void SandboxBannerView::SetPositionAt(int x, int y) {
    Line fields = Fields();
    fields["x"] = x;
    fields["y"] = y;
    core_->Record("call", "SetPositionAt", fields);
    place_ = Place{false, place_.position, x, y};
    UpdateScreen();
}

void SandboxBannerView::Destroy() {
    core_->Record("call", "Destroy", Fields());
    if (onScreen_) core_->Remove(*onScreen_);
    onScreen_.reset();
    destroyed_ = true;
    // Releases the handlers; SetEvents stores none from here on, as destroyed_ is never cleared.
    events_ = {};
}

}  // namespace ads_sandbox
