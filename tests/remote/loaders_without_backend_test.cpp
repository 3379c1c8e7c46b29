// The loaders that need no backend: the self-hosted loader reading the cross-promotion
// descriptor's remote data, the empty adapter, and the launch counter.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "promo/cross_promo_controller.h"
#include "remote/empty_remote_adapter.h"
#include "remote/remote_config_manager.h"
#include "remote/self_remote_loader.h"
#include "remote/use_of_remote_config.h"
#include "support/engine_fixture.h"

namespace {

using Halvane::RemoteData::RemoteConfigManager;
using Halvane::RemoteData::RemoteConfigValueSource;
using Name = Halvane::RemoteData::RemoteConfigParameterName;
namespace adapters = Halvane::RemoteData::Adapters;
using Quorvex::SelfCrossPromo::CrossPromoController;

// The tests of the manager choose a loader before their first call of
// RemoteConfigManager::Instance(), since the manager is made, and its loading begun, inside that
// call. The getters and listeners then show what the chosen loader delivered.
class LoadersWithoutBackendTest : public testing_support::EngineTest {
  protected:
    // The selected factory is static to the manager and would outlast the test, so an empty one is
    // put back here, before the base class's destructor runs.
    ~LoadersWithoutBackendTest() override { RemoteConfigManager::SelectLoader({}); }

    void UseEmptyAdapter() {
        RemoteConfigManager::SelectLoader(
            [] { return std::make_unique<adapters::EmptyRemoteAdapter>(); });
    }
    // The self loader, with a built-in descriptor whose remote data is `remote`.
    void UseSelfLoader(const std::string& remote) {
        RemoteConfigManager::SelectLoader(
            [] { return std::make_unique<adapters::SelfRemoteLoader>(); });
        engine::Object& object = runtime().CreateObject("CrossPromoController");
        // The object is switched off before the controller is added and on again after defaultJSON
        // is set, so the controller is not active without its descriptor. `remote` goes into the
        // text as it stands and must therefore be a complete JSON value.
        object.SetActive(false);
        object.AddComponent<CrossPromoController>().defaultJSON =
            "{\"Version\": 1, \"AppsAndroid\": [], \"RemoteAndroid\": " + remote + "}";
        object.SetActive(true);
    }
};

TEST_F(LoadersWithoutBackendTest, TheEmptyAdapterLoadsTheDefaultsDuringTheManagersSetUp) {
    UseEmptyAdapter();
    RemoteConfigManager* manager = RemoteConfigManager::Instance();
    // No frame is run between Instance() and this check, so the load has to finish inside the
    // manager's own set-up.
    EXPECT_TRUE(manager->IsLoaded());
    EXPECT_EQ(manager->GetLongValue(Name::DecInterstImpAfter), 7);
    bool updated = false;
    std::int32_t tries = 0;
    // The report came before this listener, so AddListener itself has to call it: without that
    // call `updated` would stay false and `tries` 0.
    manager->AddListener(this, [&](bool isUpdatedValues, std::int32_t tryCount) {
        updated = isUpdatedValues;
        tries = tryCount;
    });
    EXPECT_TRUE(updated);
    EXPECT_EQ(tries, 1);
}

TEST_F(LoadersWithoutBackendTest, TheSelfLoaderReadsTheDescriptorsRemoteData) {
    // Four members for four outcomes: a text, a text that is no number for a Long, a boolean, and
    // a bare 3 where an object with "value" is expected.
    UseSelfLoader(
        "{\"IntAdTimes\": {\"value\": \"5,30\"}, \"DecInterstImpAfter\": {\"value\": \"many\"},"
        " \"ShowMiniGame\": {\"value\": true}, \"MemAdvisorMB\": 3}");
    RemoteConfigManager* manager = RemoteConfigManager::Instance();
    Run(1.0);
    ASSERT_TRUE(manager->IsLoaded());
    EXPECT_EQ(manager->GetStringValue(Name::InterstitialAdTimes), "5,30");
    EXPECT_EQ(manager->GetLongValue(Name::DecInterstImpAfter), 7)
        << "a value that is no number keeps the record's own";
    EXPECT_TRUE(manager->GetBoolValue(Name::ShowMiniGame));
    // Where each value came from: the descriptor's members that gave one, else the defaults.
    const struct {
        Name name;
        RemoteConfigValueSource source;
    } sources[] = {
        {Name::InterstitialAdTimes, RemoteConfigValueSource::Remote},
        {Name::ShowMiniGame, RemoteConfigValueSource::Remote},
        {Name::DecInterstImpAfter, RemoteConfigValueSource::Default},  // "many": no number
        {Name::MemAdvisorMB, RemoteConfigValueSource::Default},        // a member with no "value"
        {Name::incFreqTime, RemoteConfigValueSource::Default},         // not in the descriptor
    };
    for (const auto& c : sources) {
        EXPECT_EQ(manager->GetValueSource(c.name), c.source)
            << Halvane::RemoteData::NameText(c.name);
    }
}

TEST_F(LoadersWithoutBackendTest, WithNoDescriptorConfiguredTheSelfLoaderReportsTheDefaults) {
    RemoteConfigManager::SelectLoader(
        [] { return std::make_unique<adapters::SelfRemoteLoader>(); });
    RemoteConfigManager* manager = RemoteConfigManager::Instance();
    bool updated = false;
    int reports = 0;
    manager->AddListener(this, [&](bool isUpdatedValues, std::int32_t) {
        updated = isUpdatedValues;
        ++reports;
    });
    // Running on after the listener was added gives a second report time to show up; `reports`
    // would then be 2.
    Run(40.0);
    EXPECT_EQ(reports, 1) << "told once by the controller, and the fallback report is not made";
    EXPECT_TRUE(updated);
    EXPECT_EQ(manager->GetLongValue(Name::DecInterstImpAfter), 7);
}

TEST_F(LoadersWithoutBackendTest, TheLaunchCounterGrowsByOneEveryStart) {
    for (int launch = 1; launch <= 3; ++launch) {
        // Each pass starts the engine anew, the first one too, so the count can reach 2 and 3 only
        // through what the previous launch stored.
        Restart();
        auto& counter = runtime()
                            .CreateObject("UseOfRemoteConfig")
                            .AddComponent<Halvane::RemoteData::UseOfRemoteConfig>();
        Frame();
        EXPECT_EQ(counter.appLaunchCount, launch);
        EXPECT_EQ(OnDisk()->GetInt("appLaunchCount", 0), launch) << "saved at once";
    }
}

}  // namespace
