// The banner operations of the controller. Until the banner state machine and the layout are
// in place, a banner request is only recorded and no banner space is laid out.

#include "ads/ads_controller.h"

namespace Halvane::Ads {

void AdsController::ShowBanner(bool show) {
    if (!show) {
        showBannerRequestTime = -1;
    } else if (showBannerRequestTime == -1) {
        showBannerRequestTime = Now();
    }
}

void AdsController::ForcefullyHideBanner() {
    if (showExtraBanner) return;
    showBannerRequestTime = -1;
    HideAllBanners();
}

void AdsController::HideAllBanners() {
    objAdmob->HideBanner();
    if (objAppLovin) objAppLovin->HideBanner();
}

void AdsController::ProcessBannerUpdate() {
    doesShowBanner =
        showBannerRequestTime > -1 && Now() - showBannerRequestTime > BannerActivationTime;
}

void AdsController::RefreshBanner() {}
void AdsController::OnBannerResult(AdsResult) {}
void AdsController::AddMainPanel(engine::RectTransform&, float, bool) {}
void AdsController::RemoveMainPanel(engine::RectTransform&) {}
void AdsController::AddBannerPanel(engine::RectTransform&) {}
void AdsController::RemoveBannerPanel(engine::RectTransform&) {}
void AdsController::UpdateBannerSize() {}
void AdsController::SetBannerSize(float size) {
    bannerSize = size;
}

}  // namespace Halvane::Ads
