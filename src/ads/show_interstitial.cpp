/*
 * Forwards interstitial requests to the ads controller that already exists; without one a request
 * is dropped, neither queued nor creating a controller.
 */
#include "ads/show_interstitial.h"

#include "ads/ads_controller.h"

namespace Halvane::Ads {

void ShowInterstitial::OnEnabled() {
    if (useAtEnable) ShowInt();
}

void ShowInterstitial::ShowInt() {
    if (AdsController* controller = AdsController::Existing()) {
        // No callback is passed, so this component does not learn how the request ended.
        controller->ShowInterstitial(nullptr, true,
                                     AdsController::AdNetworkType::ShowAllAvailableNetworks,
                                     AdsController::AdNetworkType::ShowAllAvailableNetworks);
    }
}

void ShowInterstitial::ShowExtraInt() {
    if (AdsController* controller = AdsController::Existing())
        controller->ShowExtraInterstitial(nullptr);
}

}  // namespace Halvane::Ads
