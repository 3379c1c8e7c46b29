#pragma once
// Until the ads controller drives the ad networks, the run starts the primary network the way the
// controller does: built on the first remote configuration report with updated values, from those
// values (ad unit ids, the high-floor flag, the country lists through the device's country), and,
// once the network says it may go on, the first interstitial load, with the special placement 1
// as the controller sets it. Nothing is shown: showing is the controller's, at its triggers.
// Nothing starts when no ads SDK is installed.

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

    std::unique_ptr<Halvane::Ads::AdNetworks::AdmobAdsNetwork> network_;
    bool loading_ = false;
};

}  // namespace app
