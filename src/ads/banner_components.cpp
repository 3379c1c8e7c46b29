#include "ads/banner_components.h"

#include "ads/ads_controller.h"

namespace Halvane::Ads {

namespace {

// The rect transform a component names, else its own object's.
engine::RectTransform* Named(engine::Ref<engine::RectTransform>& named, engine::Component& self) {
    if (!named) {
        if (auto* own = self.object().GetComponent<engine::RectTransform>()) {
            named = own->ref<engine::RectTransform>();
        }
    }
    return named.Get();
}

}  // namespace

// The controller is the run's, made when the run starts; a run without the game's ads (the
// sandbox's own test ads alone) has none, and its screens then take no part in banners.

void ShowBanner::OnEnabled() {
    if (AdsController* controller = AdsController::Existing()) controller->ShowBanner(true);
}

void ShowBanner::OnDisabled() {
    if (!hideBannerOnPanelClose) return;
    if (AdsController* controller = AdsController::Existing()) controller->ShowBanner(false);
}

void HideBanner::OnEnabled() {
    if (AdsController* controller = AdsController::Existing()) controller->ShowBanner(false);
}

void HideBanner::OnDisabled() {
    if (!showBannerOnPanelClose) return;
    if (AdsController* controller = AdsController::Existing()) controller->ShowBanner(true);
}

engine::RectTransform* BannerSpaceObject::Panel() {
    return Named(rectTransform, *this);
}

void BannerSpaceObject::OnEnabled() {
    engine::RectTransform* panel = Panel();
    AdsController* controller = AdsController::Existing();
    if (panel && controller) controller->AddMainPanel(*panel, extraSpace, isStretchedAnchor);
}

void BannerSpaceObject::OnDisabled() {
    engine::RectTransform* panel = Panel();
    AdsController* controller = AdsController::Existing();
    if (panel && controller) controller->RemoveMainPanel(*panel);
}

void BannerSpaceObject::OnDestroyed() {
    OnDisabled();
}

engine::RectTransform* BannerPanel::Strip() {
    return Named(rectTransform, *this);
}

void BannerPanel::OnEnabled() {
    engine::RectTransform* strip = Strip();
    AdsController* controller = AdsController::Existing();
    if (strip && controller) controller->AddBannerPanel(*strip);
}

void BannerPanel::OnDisabled() {
    engine::RectTransform* strip = Strip();
    AdsController* controller = AdsController::Existing();
    if (strip && controller) controller->RemoveBannerPanel(*strip);
}

void BannerPanel::OnDestroyed() {
    OnDisabled();
}

}  // namespace Halvane::Ads
