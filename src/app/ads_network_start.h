#pragma once
// Until the ads controller drives the ad networks, the run starts the primary network the way the
// controller does: built on the first remote configuration report with updated values, from those
// values (ad unit ids, the high-floor flag, the country lists through the device's country), and,
// once the network says it may go on,
// the first interstitial load, with the special placement 1 as the controller sets it. The first
// interstitial that loads within 30 s is shown once, reloading when it closes, and its result is
// logged: "Ads network: first interstitial <result>". Nothing starts when no ads SDK is
// installed.

#include <memory>

#include "ads/networks/admob_ads_network.h"
#include "platform/engine.h"

namespace app {

class AdsNetworkStart : public engine::Component {
  public:
    // Puts the starter on an object of its own that is kept across scene loads.
    static void StartIn(engine::Runtime& runtime);

    Halvane::Ads::AdNetworks::AdmobAdsNetwork* network() { return network_.get(); }

  protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;

  private:
    void OnRemoteConfigLoad();
    void OnNetworkStarted();
    void ShowWhenLoaded();

    std::unique_ptr<Halvane::Ads::AdNetworks::AdmobAdsNetwork> network_;
    bool loading_ = false;
    bool shown_ = false;
    int polls_ = 0;
};

}  // namespace app
