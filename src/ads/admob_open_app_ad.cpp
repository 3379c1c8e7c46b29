/*
 * Turns the app's return to the foreground into at most one request to AdsController. OnCreated
 * claims the run's single slot, and OnDestroyed empties it only for its holder. OnAppPause puts
 * memory, waiting time and consent before the controller's own state.
 */
#include "ads/admob_open_app_ad.h"

#include "ads/ads_controller.h"
#include "ads/ids_and_constants.h"
#include "world/memory_advisor.h"

namespace Halvane::Ads::AdNetworks {

engine::PerRun<engine::Ref<AdmobOpenAppAd>> AdmobOpenAppAd::mOpenAppAd;

void AdmobOpenAppAd::OnCreated() {
    engine::Ref<AdmobOpenAppAd>& recorded = mOpenAppAd.get();
    if (recorded && recorded.Get() != this) {
        runtime().Destroy(*this);
        return;
    }
    recorded = ref<AdmobOpenAppAd>();
    runtime().KeepAcrossLoads(object());
}

void AdmobOpenAppAd::OnDestroyed() {
    if (mOpenAppAd.get().Get() == this) mOpenAppAd.get() = {};
}

void AdmobOpenAppAd::OnAppPause(bool paused) {
    if (paused || mOpenAppAd.get().Get() != this) return;
    using Quality::MemoryAdvisor;
    if (MemoryAdvisor::Instance()->GetMemoryState(false) != MemoryAdvisor::MemoryState::OK) return;
    const auto now = static_cast<float>(runtime().time().unscaledTime());
    if (lastShowTime >= now) return;
    if (!IdsAndConstants::IsPrivacyAccepted()) return;
    AdsController* controller = AdsController::Instance();
    if (controller->WasDisplayingAd()) return;
    if (controller->IsAppOpenReady()) {
        // An ad asked for at 100 s sets 132, so a resume at 132 is still turned away and one just
        // after it is not. With nothing ready the time stays put, and the next resume may try.
        lastShowTime = now + Delay;
        controller->ShowAppOpen();
        return;
    }
    if (controller->IsInterstitialReady(false,
                                        AdsController::AdNetworkType::ShowAllAvailableNetworks)) {
        lastShowTime = now + Delay;
        controller->ShowExtraInterstitial(nullptr);
    }
}

}  // namespace Halvane::Ads::AdNetworks
