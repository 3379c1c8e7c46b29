#include "content/ads_services.h"

#include "ads/admob_open_app_ad.h"
#include "ads/ads_controller.h"
#include "platform/engine.h"
#include "promo/ads_screen.h"

namespace content {

void AddAdsServices(engine::Runtime& runtime) {
    engine::Object& controller = runtime.CreateObject("AdsController");
    runtime.KeepAcrossLoads(controller);
    controller.AddComponent<Halvane::Ads::AdsController>();
    runtime.CreateObject("AdmobOpenAppAd").AddComponent<Halvane::Ads::AdNetworks::AdmobOpenAppAd>();
    // The promotion panel steps aside while another ad covers the screen and takes the banner
    // down while it shows an app: the controller's banner management does both.
    using Halvane::Ads::AdsController;
    Quorvex::SelfCrossPromo::SetAdsScreen(
        {.AddTempAdListener =
             [](const void* key, std::function<void(bool)> listener) {
                 AdsController::AddTempAdListener(key, std::move(listener));
             },
         .RemoveTempAdListener = [](const void* key) { AdsController::RemoveTempAdListener(key); },
         .ForcefullyHideBanner =
             [] {
                 if (AdsController* ads = AdsController::Existing()) {
                     ads->ForcefullyHideBanner();
                 }
             }});
}

}  // namespace content
