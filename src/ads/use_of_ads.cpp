/*
 * Builds a canvas with four buttons in code and forwards each press to the existing ads
 * controller; without one a press does nothing. OnCreated makes the objects once, and the
 * references it keeps are what the later enable, disable, draw and destroy steps work through.
 * Only the two readiness captions are rewritten at each draw, while the banner captions are set
 * once when their buttons are made.
 */
#include "ads/use_of_ads.h"

#include "ads/ads_controller.h"

namespace Halvane::Ads {

namespace {

using Network = AdsController::AdNetworkType;

const char* TrueOrFalse(bool value) {
    return value ? "True" : "False";
}

}  // namespace

engine::PerRun<bool> UseOfAds::reachable{false};

std::string UseOfAds::InterstitialLabel() {
    AdsController* controller = AdsController::Existing();
    // Without a controller this is false, so the caption then reads "ShowInterstitialFalse".
    const bool ready =
        controller && controller->IsInterstitialReady(true, Network::ShowAllAvailableNetworks);
    return std::string("ShowInterstitial") + TrueOrFalse(ready);
}

std::string UseOfAds::RewardLabel() {
    AdsController* controller = AdsController::Existing();
    return std::string("ShowReward, ") + TrueOrFalse(controller && controller->IsRewardReady(true));
}

void UseOfAds::OnCreated() {
    // A root canvas of its own: one nested in the screen's would take the screen's scale.
    engine::Object& canvasObject = object().scene().CreateObject("UseOfAdsCanvas");
    // Being a root object, the canvas does not follow the panel's own state, so the panel shows,
    // hides and destroys it explicitly through this reference.
    canvas = canvasObject.ref();
    canvasObject.AddComponent<engine::RectTransform>();
    auto& pixels = canvasObject.AddComponent<engine::Canvas>();
    pixels.scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
    pixels.scaleFactor = 1;
    pixels.sortOrder = kSortOrder;
    // No text is set here, since OnInterfaceDraw writes it.
    interstitialCaption = AddButton(canvasObject, "ShowInterstitial", kInterstitial,
                                    &UseOfAds::ShowInterstitialPressed)
                              .ref<engine::Text>();
    rewardCaption = AddButton(canvasObject, "ShowReward", kRewarded, &UseOfAds::ShowRewardPressed)
                        .ref<engine::Text>();
    AddButton(canvasObject, "HideBanners", kHideBanners, &UseOfAds::HideBannersPressed)
        .SetText("Hide Banners");
    AddButton(canvasObject, "ShowBanner", kShowBanner, &UseOfAds::ShowBannerPressed)
        .SetText("Show Banner");
}

engine::Text& UseOfAds::AddButton(engine::Object& parent, const std::string& operation,
                                  ButtonPlace place, void (UseOfAds::*pressed)()) {
    engine::Object& buttonObject = object().scene().CreateObject(operation + "Button", &parent);
    auto& rect = buttonObject.AddComponent<engine::RectTransform>();
    // Pinned to the top-left corner, one unit per pixel.
    rect.anchorMin = rect.anchorMax = rect.pivot = engine::Vector2{0, 1};
    // Offsets from the top anchor grow upwards, so the downward y is negated: kShowBanner at (140,
    // 200) becomes (140, -200), and its height of 50 ends 250 pixels below the top edge.
    rect.anchoredPosition = {place.x, -place.y};
    rect.sizeDelta = {place.width, place.height};
    buttonObject.AddComponent<engine::Image>().color = engine::Color{0.9f, 0.9f, 0.9f, 0.9f};
    auto& button = buttonObject.AddComponent<engine::Button>();
    button.operation = operation;
    // The press goes through a reference because the button belongs to the separate canvas and
    // must do nothing once the panel is gone.
    button.onClick().AddAuthoredListener([self = ref<UseOfAds>(), pressed] {
        if (UseOfAds* alive = self.Get()) (alive->*pressed)();
    });
    engine::Object& captionObject = object().scene().CreateObject("Caption", &buttonObject);
    auto& captionRect = captionObject.AddComponent<engine::RectTransform>();
    captionRect.anchorMin = {0, 0};
    // Anchors at opposite corners with zero extra size stretch the caption over the whole button,
    // here 130 by 50.
    captionRect.anchorMax = {1, 1};
    captionRect.sizeDelta = {0, 0};
    auto& caption = captionObject.AddComponent<engine::Text>();
    caption.fontSize = 12;  // "ShowInterstitialFalse" fits the 130 pixels
    caption.alignment = engine::TextAlignment::MiddleCenter;
    // Leaves pointer hits to the button beneath, which the caption covers completely.
    caption.raycastTarget = false;
    return caption;
}

void UseOfAds::OnEnabled() {
    if (engine::Object* shown = canvas.Get()) shown->SetActive(true);
    // Later enables only show the canvas again and leave the banner request as it stands.
    if (firstEnableDone) return;
    firstEnableDone = true;
    // Restarts the banner request at this moment.
    if (AdsController* controller = AdsController::Existing()) {
        controller->ShowBanner(false);
        controller->ShowBanner(true);
    }
}

void UseOfAds::OnDisabled() {
    if (engine::Object* shown = canvas.Get()) shown->SetActive(false);
}

void UseOfAds::OnDestroyed() {
    if (engine::Object* shown = canvas.Get()) runtime().Destroy(*shown);
}

void UseOfAds::OnInterfaceDraw() {
    if (engine::Text* caption = interstitialCaption.Get()) caption->SetText(InterstitialLabel());
    if (engine::Text* caption = rewardCaption.Get()) caption->SetText(RewardLabel());
}

void UseOfAds::ShowInterstitialPressed() {
    if (AdsController* controller = AdsController::Existing()) {
        controller->ShowInterstitial(nullptr, true, Network::ShowAllAvailableNetworks,
                                     Network::ShowAllAvailableNetworks);
    }
}

void UseOfAds::ShowRewardPressed() {
    if (AdsController* controller = AdsController::Existing()) {
        // The result is dropped; the reward caption tells only whether an ad is ready.
        controller->ShowRewardAd([](AdsResult) {}, true);
    }
}

void UseOfAds::HideBannersPressed() {
    if (AdsController* controller = AdsController::Existing()) controller->ShowBanner(false);
}

void UseOfAds::ShowBannerPressed() {
    if (AdsController* controller = AdsController::Existing()) controller->ShowBanner(true);
}

}  // namespace Halvane::Ads
