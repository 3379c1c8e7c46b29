// The controller's banners: the state machine that turns the screens' requests into showing and
// hiding one network's banner (shown once a request is 5 s old, refreshed every 50 s), and the
// layout that pushes the registered panels down by the banner's height.

#include <algorithm>

#include "ads/ads_controller.h"
#include "ads/ids_and_constants.h"
#include "ads/react_banner.h"
#include "ads/screen_utils.h"

namespace Halvane::Ads {

using Quality::MemoryAdvisor;

namespace {

// Drops the first entry that stands for `rect`.
template <class List, class PanelOf>
void EraseFirst(List& list, const engine::RectTransform& rect, PanelOf panelOf) {
    const auto same = std::find_if(list.begin(), list.end(),
                                   [&](const auto& entry) { return panelOf(entry) == &rect; });
    if (same != list.end()) list.erase(same);
}

engine::RectTransform* PanelOfEntry(const AdsController::BannerPanelContainer& entry) {
    return entry.panel.Get();
}

engine::RectTransform* PanelOfStrip(const engine::Ref<engine::RectTransform>& strip) {
    return strip.Get();
}

}  // namespace

void AdsController::ShowBanner(bool show) {
    if (!show) {
        showBannerRequestTime = -1;
    } else if (showBannerRequestTime == -1) {
        // Repeated requests keep the first one's time, so the banner matures from the first.
        showBannerRequestTime = Now();
    }
}

void AdsController::ForcefullyHideBanner() {
    if (showExtraBanner) return;
    showBannerRequestTime = -1;
    HideAllBanners();
}

void AdsController::HideAllBanners() {
    if (objAdmob) objAdmob->HideBanner();
    if (objAppLovin) objAppLovin->HideBanner();
}

void AdsController::ProcessBannerUpdate() {
    const float now = Now();
    const bool wanted =
        showBannerRequestTime > -1 && now - showBannerRequestTime > BannerActivationTime;
    doesShowBanner = wanted;
    if (wanted == bannerToggled) return;
    if (!AdsEnabled) {
        bannerToggled = wanted;
        HideAllBanners();
        return;
    }
    // A full-screen ad holds the banners hidden, and the rectangle banner stands alone unless
    // both may show: try again next frame.
    if (!IdsAndConstants::IsPrivacyAccepted() || !doesNotOtherAd) return;
    // Left up or not around full-screen ads, a banner never comes up over one: a request made
    // under the ad is shown once it has closed.
    if (wanted && fullScreenAdUp) return;
    if (!showExtraBanner && ReactBanner::IsReactBannerVisible()) return;

    if (!wanted) {
        bannerToggled = false;
        bannerShowTime = now + bannerFreq;
        HideAllBanners();
        return;
    }

    UpdateBannerSize();
    const bool primaryUsable = memoryState != MemoryAdvisor::MemoryState::Critical;
    const bool secondaryUsable = memoryState == MemoryAdvisor::MemoryState::OK && objAppLovin;
    const auto showPrimary = [this] {
        bannerToggled = true;
        if (objAppLovin) objAppLovin->HideBanner();
        objAdmob->ShowBanner([this, self = ref<AdsController>()](AdsResult result) {
            if (self) OnBannerResult(result);
        });
    };
    const auto showSecondary = [this] {
        bannerToggled = true;
        objAdmob->HideBanner();
        objAppLovin->ShowBanner([](AdsResult) {});
    };
    if (bannerPeriority == 1) {
        if (secondaryUsable && objAppLovin->IsBannerLoaded()) {
            bannerPeriority = 0;
            showSecondary();
        } else if (primaryUsable && objAdmob->IsBannerLoaded()) {
            showPrimary();
        }
        // Otherwise nothing shows and the state stays unapplied: the next frame tries again.
    } else if (!primaryUsable) {
        bannerToggled = true;
    } else if (objAdmob->IsBannerLoaded()) {
        bannerPeriority = 1;
        showPrimary();
    } else if (secondaryUsable && objAppLovin->IsBannerLoaded()) {
        showSecondary();
    } else {
        // No fill: counted as applied, so the 50 s refresh is what tries again.
        bannerToggled = true;
    }
    bannerShowTime = now + bannerFreq;
}

void AdsController::RefreshBanner() {
    if (!doesShowBanner || !(bannerShowTime < Now())) return;
    showBannerRequestTime = -1;
    After(5.1f, [](AdsController& controller) {
        if (controller.showBannerRequestTime == -1)
            controller.showBannerRequestTime = controller.Now();
    });
}

void AdsController::OnBannerResult(AdsResult result) {
    // The banner's page is a full-screen page of its own: coming back from it is no return to
    // the app that would earn an app-open ad.
    if (result == AdsResult::Finished) {
        adWasDisplaying = true;
    } else {
        waitAndAdDisplayFalseCheck();
    }
}

void AdsController::AddMainPanel(engine::RectTransform& rect, float extraSpace,
                                 bool isStretchedAnchor) {
    BannerPanelContainer entry{rect.ref<engine::RectTransform>(), extraSpace, rect.sizeDelta.y,
                               isStretchedAnchor};
    EraseFirst(mainPanel, rect, PanelOfEntry);
    mainPanel.push_back(std::move(entry));
    UpdateBannerSize();
}

void AdsController::RemoveMainPanel(engine::RectTransform& rect) {
    EraseFirst(mainPanel, rect, PanelOfEntry);
    UpdateBannerSize();
}

void AdsController::AddBannerPanel(engine::RectTransform& rect) {
    EraseFirst(bannerPanel, rect, PanelOfStrip);
    bannerPanel.push_back(rect.ref<engine::RectTransform>());
    UpdateBannerSize();
}

void AdsController::RemoveBannerPanel(engine::RectTransform& rect) {
    EraseFirst(bannerPanel, rect, PanelOfStrip);
    UpdateBannerSize();
}

void AdsController::UpdateBannerSize() {
    if (!AdsEnabled) {
        SetBannerSize(0);
        return;
    }
    const auto& screen = runtime().application();
    // The screen's height in dp picks the strip's height: 130 dp on tablets, 90 on large phones,
    // 43 on phones held in landscape.
    const float heightDp = static_cast<float>(screen.screenHeight()) / dpxRatio;
    const float base = heightDp > 720 ? 130.0f : heightDp > 400 ? 90.0f : 43.0f;
    SetBannerSize(base * ScreenUtils::DpxRatio() / ScreenUtils::ScaleRatio());
}

void AdsController::SetBannerSize(float size) {
    bannerSize = size;
    for (BannerPanelContainer& entry : mainPanel) {
        engine::RectTransform* panel = entry.panel.Get();
        if (!panel) continue;  // destroyed without unregistering
        // The size is in units of an interface scaled against 1920 × 1080; the panel's canvas
        // may be scaled against another screen, and its own units are the ones it moves by.
        const float space = entry.extraSpace + ScreenUtils::ToCanvasUnits(size, *panel);
        if (entry.isStretchedAnchor) {
            // The top edge moves down by the space, the bottom edge stays.
            panel->sizeDelta.y = -space;
            panel->anchoredPosition.y = -space / 2;
        } else {
            panel->SetInsetAndSizeFromParentEdge(engine::Edge::Top, space, entry.size - space);
        }
    }
    for (const engine::Ref<engine::RectTransform>& strip : bannerPanel) {
        engine::RectTransform* rect = strip.Get();
        if (!rect) continue;
        rect->object().SetActive(size != 0);
        const float height = ScreenUtils::ToCanvasUnits(size, *rect);
        rect->sizeDelta.y = height;
        rect->anchoredPosition.y = -height;
    }
}

}  // namespace Halvane::Ads
