/*
 * Puts the ads SDK's interface over one shared core, which holds the configuration, runs the
 * delayed callbacks and keeps the record of calls and events. A load is recorded at once and
 * answered later through the core, with either an error or an ad object wrapping a play of its
 * own. Banner views and the consent object are built directly on the same core. Delayed callbacks
 * hold the core weakly and do nothing once it is torn down, which happens when the sandbox is
 * destroyed.
 */
#include "sdk/ads/ads_sandbox.h"

#include <utility>

#include "engine/log.h"
#include "sdk/ads/sandbox_banner.h"
#include "sdk/ads/sandbox_consent.h"
#include "sdk/ads/sandbox_core.h"
#include "sdk/ads/sandbox_full_screen.h"

namespace ads_sandbox {

namespace {

// The SDK's ad objects over one play each; dropping the object releases the ad as Destroy does.
template <class Base>
class FullScreenAd : public Base {
  public:
    explicit FullScreenAd(std::shared_ptr<FullScreenPlay> play) : play_(std::move(play)) {}
    void SetEvents(ads_sdk::FullScreenEvents events) override {
        play_->SetEvents(std::move(events));
    }
    bool CanShowAd() const override { return play_->CanShowAd(); }
    void Destroy() override { play_->Destroy(); }
    std::string ResponseInfo() const override { return play_->ResponseInfo(); }

  protected:
    // Protected because Show is left to each format: its signature differs between them, while
    // everything else forwards in the same way.
    std::shared_ptr<FullScreenPlay> play_;
};

class Interstitial final : public FullScreenAd<ads_sdk::InterstitialAd> {
  public:
    using FullScreenAd::FullScreenAd;
    // The empty callback stands for no reward: this format's Show has no way to report one.
    void Show() override { play_->Show({}); }
};

class AppOpen final : public FullScreenAd<ads_sdk::AppOpenAd> {
  public:
    using FullScreenAd::FullScreenAd;
    void Show() override { play_->Show({}); }
};

class Rewarded final : public FullScreenAd<ads_sdk::RewardedAd> {
  public:
    using FullScreenAd::FullScreenAd;
    void Show(std::function<void(const ads_sdk::Reward&)> onRewardEarned) override {
        play_->Show(std::move(onRewardEarned));
    }
};

// An empty folder must stay an empty path: joining it with the name would give a bare "ads.jsonl",
// relative to the working directory.
std::filesystem::path RecordFileIn(const std::filesystem::path& dataFolder) {
    return dataFolder.empty() ? std::filesystem::path() : dataFolder / "ads.jsonl";
}

Line AdaptersFields(const ads_sdk::InitializationStatus& status) {
    // Starts as an object so that a status without adapters is still recorded as an object.
    Line adapters = Line::object();
    for (const auto& [name, adapter] : status.adapters) {
        adapters[name] =
            Line{{"state", adapter.state == ads_sdk::AdapterState::Ready ? "ready" : "notReady"},
                 {"description", adapter.description},
                 {"latencyMillis", adapter.latencyMillis}};
    }
    return adapters;
}

// One load of a full-screen format: recorded, then completed after the unit's latency with an
// ad or with the unit's error.
template <class Ad, class Made>
void LoadFullScreen(const std::shared_ptr<Core>& core, Format format, std::string_view adUnitId,
                    ads_sdk::LoadCompletion<Ad> onLoaded) {
    Line fields{{"format", FormatName(format)}, {"unit", adUnitId}};
    if (!onLoaded) {
        // As the SDK does: nothing would hear the answer, so nothing is loaded.
        fields["ignored"] = "no completion";
        // Recorded before returning, so a refused load still leaves a trace, told from a real one
        // by its "ignored" field.
        core->Record("call", "Load", fields);
        engine::LogError("ads sandbox: a load without a completion loads nothing");
        return;
    }
    core->Record("call", "Load", fields);
    const UnitBehaviour& unit = core->config().For(adUnitId);
    std::weak_ptr<Core> weak = core;
    // The unit id is copied into the callback because the caller's view of it may be gone by the
    // time the latency has passed. The core is captured weakly, so a pending load doesn't keep it
    // alive.
    core->After(unit.loadSeconds,
                [weak, format, unitId = std::string(adUnitId), onLoaded = std::move(onLoaded)] {
                    auto owner = weak.lock();
                    // The lock alone isn't enough: another owner may keep the core alive after the
                    // sandbox has gone, so the torn-down flag is checked too.
                    if (!owner || owner->tornDown()) return;
                    // Whether the load fails is asked here, when the latency is over, and not when
                    // Load was called.
                    if (const auto error = owner->LoadError(unitId, format)) {
                        Line line{{"format", FormatName(format)}, {"unit", unitId}};
                        Merge(line, ErrorFields(*error));
                        // The event is recorded before the completion runs, so anything the
                        // completion itself records, such as a retry, comes after it.
                        owner->Record("event", "failedToLoad", line);
                        onLoaded(nullptr, LoadFailure(*error));
                        return;
                    }
                    auto play = std::make_shared<FullScreenPlay>(owner, format, unitId,
                                                                 owner->config().For(unitId));
                    owner->Record("event", "loaded", play->Fields());
                    // The completion gets an ad and no error here, or a null ad and an error
                    // above. The only pointer to the ad is the one passed, so a completion that
                    // doesn't keep it drops the ad on return.
                    onLoaded(std::make_shared<Made>(std::move(play)), std::nullopt);
                });
}

}  // namespace

// Members are initialised in the order the class declares them, not the order listed here, so
// core_ must be declared before consent_, which is built from it.
AdsSandbox::AdsSandbox(Options options)
    : core_(std::make_shared<Core>(std::move(options.config), RecordFileIn(options.dataFolder))),
      consent_(std::make_shared<SandboxConsent>(core_)) {}

AdsSandbox::~AdsSandbox() {
    // Nothing more is raised: the ads and views the adapter still holds stay silent.
    core_->Teardown();
}

// Only records the choice and warns: asking for another thread changes nothing about how events
// are raised.
void AdsSandbox::SetEventThread(ads_sdk::EventThread thread) {
    const bool main = thread == ads_sdk::EventThread::Main;
    core_->Record("call", "SetEventThread", Line{{"thread", main ? "main" : "sdk"}});
    if (!main) {
        engine::LogWarning(
            "ads sandbox: events are raised on the main thread whatever is asked; a phone's SDK "
            "would raise them on its own threads");
    }
}

void AdsSandbox::Initialize(std::function<void(const ads_sdk::InitializationStatus&)> onComplete) {
    core_->Record("call", "Initialize");
    // Every call completes: the first when start-up is over, a later one then or at once.
    std::weak_ptr<Core> weak = core_;
    const double startup = core_->config().startupSeconds;
    // A later call waits only for what is left of the first one's start-up. With a start-up of 2
    // seconds begun at 10, a call at 11.5 waits 0.5, and one at 15 would get -3, which is raised
    // to 0.
    core_->After(
        started_ ? std::max(startedAt_ + startup - core_->Now(), 0.0) : startup,
        [weak, onComplete = std::move(onComplete)] {
            auto core = weak.lock();
            if (!core || core->tornDown()) return;
            const ads_sdk::InitializationStatus& status = core->config().startup;
            core->Record("event", "initialized", Line{{"adapters", AdaptersFields(status)}});
            // The completion is optional: without one, the event is still recorded.
            if (onComplete) onComplete(status);
        });
    // Only the first call sets the start time, so repeated calls can't push the end of start-up
    // back.
    if (!started_) {
        started_ = true;
        startedAt_ = core_->Now();
    }
}

// The request isn't read, here or in the other two loads: the outcome is looked up by unit id and
// format.
void AdsSandbox::LoadInterstitial(std::string_view adUnitId, const ads_sdk::AdRequest& /*request*/,
                                  ads_sdk::LoadCompletion<ads_sdk::InterstitialAd> onLoaded) {
    LoadFullScreen<ads_sdk::InterstitialAd, Interstitial>(core_, Format::Interstitial, adUnitId,
                                                          std::move(onLoaded));
}

void AdsSandbox::LoadRewarded(std::string_view adUnitId, const ads_sdk::AdRequest& /*request*/,
                              ads_sdk::LoadCompletion<ads_sdk::RewardedAd> onLoaded) {
    LoadFullScreen<ads_sdk::RewardedAd, Rewarded>(core_, Format::Rewarded, adUnitId,
                                                  std::move(onLoaded));
}

void AdsSandbox::LoadAppOpen(std::string_view adUnitId, const ads_sdk::AdRequest& /*request*/,
                             ads_sdk::LoadCompletion<ads_sdk::AppOpenAd> onLoaded) {
    LoadFullScreen<ads_sdk::AppOpenAd, AppOpen>(core_, Format::AppOpen, adUnitId,
                                                std::move(onLoaded));
}

std::shared_ptr<ads_sdk::BannerView> AdsSandbox::CreateBannerView(std::string_view adUnitId,
                                                                  ads_sdk::AdSize size,
                                                                  ads_sdk::AdPosition position) {
    auto view = std::make_shared<SandboxBannerView>(core_, std::string(adUnitId), size,
                                                    SandboxBannerView::Place{true, position, 0, 0});
    // The view is made first because the record starts from the view's own fields.
    Line fields = view->Fields();
    fields["position"] = PositionName(position);
    fields["widthDp"] = size.width;
    fields["heightDp"] = size.height;
    core_->Record("call", "CreateBannerView", fields);
    return view;
}

std::shared_ptr<ads_sdk::BannerView> AdsSandbox::CreateBannerViewAt(std::string_view adUnitId,
                                                                    ads_sdk::AdSize size, int x,
                                                                    int y) {
    auto view = std::make_shared<SandboxBannerView>(
        core_, std::string(adUnitId), size,
        SandboxBannerView::Place{false, ads_sdk::AdPosition::Top, x, y});
    Line fields = view->Fields();
    fields["x"] = x;
    fields["y"] = y;
    fields["widthDp"] = size.width;
    fields["heightDp"] = size.height;
    core_->Record("call", "CreateBannerView", fields);
    return view;
}

// The sandbox keeps its share of the consent object, so the reference is good for as long as the
// sandbox lives.
ads_sdk::ConsentInformation& AdsSandbox::consent() {
    return *consent_;
}

std::vector<Creative> AdsSandbox::Showing() const {
    return core_->Showing();
}

bool AdsSandbox::CloseByPerson() {
    return core_->CloseByPerson();
}

std::vector<std::string> AdsSandbox::Records() const {
    return core_->Records();
}

std::filesystem::path AdsSandbox::RecordPath() const {
    return core_->recordPath();
}

}  // namespace ads_sandbox
