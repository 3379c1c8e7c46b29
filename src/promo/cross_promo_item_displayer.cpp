/*
 * Shows one promoted app on a panel and keeps it out of the way of other ads. Enabling hides the
 * panel, then asks for an app at once or waits for the controller's announcement; the app arrives
 * later through UpdateUI, once the icon pass has ended. Callbacks hold a checked reference, as
 * they can come after the panel is gone.
 */
#include "promo/cross_promo_item_displayer.h"

#include "promo/ads_screen.h"
#include "promo/cross_promo_controller.h"
#include "world/on0_time_scale_handler.h"

namespace Quorvex::SelfCrossPromo {

void CrossPromoItemDisplayer::OnEnabled() {
    HidePanel();
    // Reset before the listener is registered below, since that call reports at once and may set
    // it to false.
    doesNotOtherAd = true;
    isClosed = false;
    CrossPromoController* controller = CrossPromoController::Instance();
    if (controller->IsPromotionLoaded) {
        ShowPromotion();
    } else {
        CrossPromoController::OnPromotionLoaded.Add(this, [self = ref<CrossPromoItemDisplayer>()] {
            if (self) self->OnPromotionLoaded();
        });
    }
    CurrentAdsScreen().AddTempAdListener(this,
                                         [self = ref<CrossPromoItemDisplayer>()](bool showAd) {
                                             if (self) self->tempShowHideAd(showAd);
                                         });
}

void CrossPromoItemDisplayer::OnDisabled() {
    onClose();
}

void CrossPromoItemDisplayer::OnPromotionLoaded() {
    // Must come before ShowPromotion: the pass it starts announces the promotion again, and a
    // panel still registered would start pass after pass without end.
    CrossPromoController::OnPromotionLoaded.Remove(this);
    ShowPromotion();
}

void CrossPromoItemDisplayer::ShowPromotion() {
    CrossPromoController* controller = CrossPromoController::Instance();
    // Also stops the delayed call from tempShowHideAd when the panel was disabled in the meantime.
    if (!object().activeInHierarchy() || !controller->showAds) return;
    StartRoutine(controller->updateUI(
        false, [self = ref<CrossPromoItemDisplayer>()](
                   const std::optional<std::string>& appTitle, const std::string& sprite,
                   bool useGetPlayImg, std::function<void()> action) {
            if (self) self->UpdateUI(appTitle, sprite, useGetPlayImg, std::move(action));
        }));
}

void CrossPromoItemDisplayer::UpdateUI(const std::optional<std::string>& appTitle,
                                       const std::string& sprite, bool useGetPlayImg,
                                       std::function<void()> action) {
    // Tested here again because another ad may have come up while the icons were loading.
    if (sprite.empty() || !doesNotOtherAd) {
        HidePanel();
        return;
    }
    // Only after the test above, so that the banner stays when there is nothing to show in its
    // place.
    CurrentAdsScreen().ForcefullyHideBanner();
    if (title) title->SetText(appTitle.value_or(""));
    if (image) image->sprite = sprite;
    if (playButton) {
        // Without this a click would also open the store links of the apps shown before.
        playButton->onClick().RemoveAllListeners();
        playButton->onClick().AddListener(std::move(action));
    }
    if (mainPanel) mainPanel->SetActive(true);
    if (getOnGoogle) getOnGoogle->SetActive(useGetPlayImg);
    // Existing, not Instance, so that a log line never creates a controller.
    if (CrossPromoController* controller = CrossPromoController::Existing();
        controller && controller->logOn) {
        engine::LogInfo("SelfCrossPromo: showing \"" + engine::OneLine(appTitle.value_or(""), 120) +
                        "\"");
    }
}

void CrossPromoItemDisplayer::tempShowHideAd(bool showAd) {
    doesNotOtherAd = showAd;
    if (!showAd) {
        HidePanel();
        return;
    }
    Halvane::Quality::On0TimeScaleHandler::Instance()->Run(1.0f,
                                                           [self = ref<CrossPromoItemDisplayer>()] {
                                                               if (self) self->ShowPromotion();
                                                           });
}

void CrossPromoItemDisplayer::onClose() {
    // Makes a second close do nothing, for instance OnDisabled after an explicit onClose;
    // OnEnabled resets the flag.
    if (isClosed) return;
    isClosed = true;
    CrossPromoController::OnPromotionLoaded.Remove(this);
    CurrentAdsScreen().RemoveTempAdListener(this);
}

void CrossPromoItemDisplayer::DisableAd() {
    HidePanel();
    if (image) image->sprite.clear();
    if (playButton) playButton->onClick().RemoveAllListeners();
}

void CrossPromoItemDisplayer::HidePanel() {
    if (mainPanel) mainPanel->SetActive(false);
}

}  // namespace Quorvex::SelfCrossPromo
