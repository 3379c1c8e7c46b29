#include "content/ads_services.h"

#include "ads/admob_open_app_ad.h"
#include "ads/ads_controller.h"
#include "platform/engine.h"

namespace content {

void AddAdsServices(engine::Runtime& runtime) {
    engine::Object& controller = runtime.CreateObject("AdsController");
    runtime.KeepAcrossLoads(controller);
    controller.AddComponent<Halvane::Ads::AdsController>();
    runtime.CreateObject("AdmobOpenAppAd").AddComponent<Halvane::Ads::AdNetworks::AdmobOpenAppAd>();
}

}  // namespace content
