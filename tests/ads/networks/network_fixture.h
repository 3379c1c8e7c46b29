#pragma once
// A primary ad network on the engine's virtual clock, over the fake ads SDK and a fake telephony
// service, with a recorder of the results its callbacks get.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ids_and_constants.h"
#include "ads/networks/admob_ads_network.h"
#include "ads/networks/fake_ads_sdk.h"
#include "ads/networks/fake_telephony.h"
#include "support/engine_fixture.h"

namespace ads_testing {

using Halvane::Ads::AdNetworks::AdmobAdsNetwork;

// The ad unit ids a network is built with; "" = no such unit.
struct Units {
    std::string interstitial = "int";
    std::string interstitialSpecial;
    std::string banner = "ban";
    std::string reward = "rew";
    std::string interstitialHf = "int_hf";
    std::string bannerHf = "ban_hf";
    std::string rewardHf = "rew_hf";
    std::string interstitialMf = "int_mf";
    std::string bannerMf = "ban_mf";
    std::string rewardMf = "rew_mf";
    std::string rectBanner = "rect";
    std::string appOpen = "open";
    bool hfFirst = false;
    std::optional<std::vector<std::int32_t>> specialLocations;
};

// Units with no id at all: a test names the few it wants.
inline Units NoUnits() {
    Units none;
    none.interstitial = none.banner = none.reward = "";
    none.interstitialHf = none.bannerHf = none.rewardHf = "";
    none.interstitialMf = none.bannerMf = none.rewardMf = "";
    none.rectBanner = none.appOpen = "";
    return none;
}

// Every result one callback got, in order.
struct Results {
    std::vector<AdsResult> got;
    AdsResultCallback Callback() {
        return [this](AdsResult result) { got.push_back(result); };
    }
};

class NetworkHarness : public testing_support::EngineHarness {
  public:
    NetworkHarness() {
        ads_sdk::Install(sdkHolder);
        android::Install(phoneHolder);
    }
    ~NetworkHarness() override {
        network.reset();
        ads_sdk::Install(nullptr);
        android::Install(nullptr);
    }

    // Builds the network; `country` is the SIM's country ("" for none).
    AdmobAdsNetwork& Make(const Units& units = {}, const std::string& country = "",
                          bool initialized = false, std::function<void(bool)> callback = {}) {
        phone.simCountry = country;
        network = std::make_unique<AdmobAdsNetwork>(
            units.interstitial, units.interstitialSpecial, units.banner, units.reward,
            units.interstitialHf, units.bannerHf, units.rewardHf, units.interstitialMf,
            units.bannerMf, units.rewardMf, units.rectBanner, units.appOpen, units.hfFirst,
            units.specialLocations, initialized, std::move(callback));
        return *network;
    }
    // Built, with the SDK started.
    AdmobAdsNetwork& MakeStarted(const Units& units = {}, const std::string& country = "") {
        Make(units, country);
        Settle();
        return *network;
    }
    // Lets the SDK deliver what it holds and the runner run what that queued, a few rounds.
    void Settle(int rounds = 3) {
        for (int round = 0; round < rounds; ++round) {
            sdk.Deliver();
            Frame();
        }
    }
    // The SDK's calls whose line starts with `prefix`, since the last Take.
    std::vector<std::string> Calls(const std::string& prefix) {
        std::vector<std::string> matching;
        for (const auto& call : sdk.calls) {
            if (call.rfind(prefix, 0) == 0) matching.push_back(call);
        }
        return matching;
    }
    int ErrorLines(std::string_view text) { return log().Count(engine::LogLevel::Error, text); }

    std::shared_ptr<FakeSdk> sdkHolder = std::make_shared<FakeSdk>();
    std::shared_ptr<FakeTelephony> phoneHolder = std::make_shared<FakeTelephony>();
    FakeSdk& sdk = *sdkHolder;
    FakeTelephony& phone = *phoneHolder;
    std::unique_ptr<AdmobAdsNetwork> network;
};

class NetworkTest : public ::testing::Test, public NetworkHarness {
  protected:
    using NetworkHarness::Run;
};

}  // namespace ads_testing
