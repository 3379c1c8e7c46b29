/*
 * Drives the manager through a loader that reports on command and watches what its listeners and
 * getters do. Report() stores the outcome in the loader and calls the callback the manager gave
 * it; the manager then reads the loader's values into its records and calls its listeners in the
 * order they were added. The cases around that path are late and leaving listeners, a destroyed
 * manager and a second one.
 */
#include "remote/remote_config_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/runtime.h"
#include "remote_config_test_loader.h"
#include "support/engine_fixture.h"

namespace {

using Halvane::RemoteData::RemoteConfigManager;
using Halvane::RemoteData::RemoteConfigValue;
using Name = Halvane::RemoteData::RemoteConfigParameterName;

struct Manager : testing_support::EngineTest {
    // Must stay above `manager`: members are initialised in order of declaration, and Instance()
    // below needs the loader factory already selected.
    testing_support::HandLoaderSelection selection;
    RemoteConfigManager* manager = RemoteConfigManager::Instance();
    testing_support::HandLoader& loader() { return selection.loader(); }

    // Every call of the listeners, as "name:isUpdatedValues/tryCount".
    std::vector<std::string> calls;
    // The key is an address that tells listeners apart, so the tests pass addresses of their own
    // locals.
    void Listen(const void* key, const std::string& label) {
        manager->AddListener(key, [this, label](bool updated, std::int32_t tries) {
            calls.push_back(label + ":" + (updated ? "true" : "false") + "/" +
                            std::to_string(tries));
        });
    }
};

TEST_F(Manager, ListenersAreCalledOnEveryReportInOrderAndOneAddedLaterAlsoAtOnce) {
    int a = 0, b = 0, c = 0;
    Listen(&a, "a");
    Listen(&b, "b");
    EXPECT_TRUE(calls.empty()) << "nobody is told before the first report";

    loader().Report(false, 1);
    EXPECT_TRUE(manager->IsLoaded());
    EXPECT_EQ(calls, (std::vector<std::string>{"a:false/1", "b:false/1"}));

    calls.clear();
    Listen(&c, "c");
    EXPECT_EQ(calls, (std::vector<std::string>{"c:false/1"})) << "told at once, with the latest";

    calls.clear();
    loader().Report(true, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:true/2", "b:true/2", "c:true/2"}));
    EXPECT_TRUE(manager->IsLoaded());
}

// A listener leaves in its handler: it is not called again. One it removes that comes later in
// the same report is still called this once, as a multicast call reads its list at the start.
TEST_F(Manager, AListenerRemovedWhileCalledIsNotCalledOnLaterReports) {
    int once = 0, remover = 0, removed = 0;
    manager->AddListener(&once, [&](bool, std::int32_t) {
        calls.push_back("once");
        manager->RemoveListener(&once);
    });
    manager->AddListener(&remover, [&](bool, std::int32_t) {
        calls.push_back("remover");
        manager->RemoveListener(&removed);
    });
    Listen(&removed, "removed");

    // The first report calls three listeners though `removed` is taken off the list midway; by the
    // second, `once` and `removed` are both gone.
    loader().Report(false, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "remover", "removed:false/1"}));
    calls.clear();
    loader().Report(true, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"remover"}));
}

TEST_F(Manager, AReportReadsTheLoadedValuesWhichTheGettersThenAnswer) {
    EXPECT_EQ(manager->GetLongValue(Name::DecInterstImpAfter), 7);
    // Keyed by the catalogue's key, not the name, and typed like the record:
    // HandLoader::ReadConfig leaves out a value of another type.
    loader().values = {{"DecInterstImpAfter", std::int64_t{3}},
                       {"IntAdTimes", std::string("5,30")},
                       {"delayToShowFreq", 60.5},
                       {"ShowMiniGame", true}};
    int seen = 0;
    // Listeners read the values of the report they are told about.
    manager->AddListener(&seen, [&](bool, std::int32_t) {
        seen = static_cast<int>(manager->GetLongValue(Name::DecInterstImpAfter));
    });
    loader().Report(true, 1);
    // The default 7 here would mean the listener ran before the loaded values were in the records.
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(manager->GetStringValue(Name::InterstitialAdTimes), "5,30");
    EXPECT_EQ(manager->GetDoubleValue(Name::delayToShowFreq), 60.5);
    EXPECT_TRUE(manager->GetBoolValue(Name::ShowMiniGame));
    EXPECT_EQ(manager->GetStringValue(Name::AdmobInterstitialSpecialId), "");
    EXPECT_EQ(manager->GetLongValue(Name::incFreqTime), 2) << "not loaded: the default stays";
}

TEST_F(Manager, AReportAfterTheManagersObjectWasDestroyedChangesNothingAndTellsNobody) {
    int told = 0;
    manager->AddListener(&told, [&](bool, std::int32_t) { ++told; });
    loader().values = {{"DecInterstImpAfter", std::int64_t{3}}};
    // Copied while the manager lives, as its loader may be gone once the object is destroyed; the
    // copy stands for a load that ends late.
    auto report = loader().callback;
    runtime().Destroy(manager->object());
    Step();
    // Existing() is asked because Instance() could make a new manager.
    EXPECT_EQ(RemoteConfigManager::Existing(), nullptr);
    report(true, 1);
    EXPECT_EQ(told, 0);
}

TEST_F(Manager, ASecondManagerRemovesItselfAndTheFirstKeepsItsValuesAndListeners) {
    int told = 0;
    manager->AddListener(&told, [&](bool, std::int32_t) { ++told; });
    loader().values = {{"DecInterstImpAfter", std::int64_t{3}}};
    loader().Report(true, 1);
    // The selection points at the latest loader made, so an unchanged address means the second
    // manager made none.
    testing_support::HandLoader* first = &loader();

    runtime().CreateObject("Another").AddComponent<RemoteConfigManager>();
    Step();
    EXPECT_EQ(RemoteConfigManager::Instance(), manager);
    EXPECT_EQ(&loader(), first) << "the duplicate started no loading of its own";
    EXPECT_EQ(manager->GetLongValue(Name::DecInterstImpAfter), 3);
    first->Report(true, 2);
    // One call before the duplicate came and one after it.
    EXPECT_EQ(told, 2);
}

}  // namespace
