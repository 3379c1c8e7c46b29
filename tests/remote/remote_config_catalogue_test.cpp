/*
 * Checks the built-in parameter table against a second copy written out here, so a changed key,
 * type, default or position shows up as a difference. A hand-driven loader is selected before the
 * manager is made; it does not report in these tests, so the getters answer from the defaults
 * alone. The same table is then compared with what the manager handed to that loader, and numbers
 * outside the enumeration are tried on the getters. At the end the manager is put through the
 * shared single-service tests.
 */
#include "remote/remote_config_catalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <variant>

#include "remote/remote_config_manager.h"
#include "remote_config_test_loader.h"
#include "support/engine_fixture.h"
#include "support/single_service_tests.h"

namespace {

using Halvane::RemoteData::Catalogue;
using Halvane::RemoteData::DefaultParameters;
using Halvane::RemoteData::NameText;
using Halvane::RemoteData::RemoteConfigManager;
using Halvane::RemoteData::RemoteConfigValue;
using Name = Halvane::RemoteData::RemoteConfigParameterName;
using Type = Halvane::RemoteData::RemoteConfigParameterType;

// A built-in ad unit id: the deployment supplies them, so only their form is fixed.
constexpr const char* kAdUnit = "ad unit";

// One row of the expected table. `value` has to hold the alternative that belongs to `type`, since
// the test takes it out with std::get, which throws on any other.
struct Line {
    Name name;
    const char* key;  // null: not registered
    Type type;
    RemoteConfigValue value;  // the default; kAdUnit for a built-in ad unit id
};

// Row n must describe the name whose number is n, as the test walks both by index; a new name goes
// in at its own number. A key is spelled like its name except for InterstitialAdTimes, which is
// read as "IntAdTimes". Of the 40 rows one has no key, which leaves 39 records, and 11 stand for
// ad unit ids; the tests fix these counts, so they change along with the table.
const Line kCatalogue[] = {
    {Name::ANRListenWaitTime, "ANRListenWaitTime", Type::Long, std::int64_t{2600}},
    {Name::RewardAdsTime, "RewardAdsTime", Type::Double, 2.0},
    {Name::InterstitialAdTimes, "IntAdTimes", Type::String, "10,45"},
    {Name::DecInterstImpAfter, "DecInterstImpAfter", Type::Long, std::int64_t{7}},
    {Name::AdsFailCheckTime, "AdsFailCheckTime", Type::Double, 70.0},
    {Name::AdmobBannerId, "AdmobBannerId", Type::String, kAdUnit},
    {Name::AdmobRewardId, "AdmobRewardId", Type::String, kAdUnit},
    {Name::AdmobInterstitialId, "AdmobInterstitialId", Type::String, kAdUnit},
    {Name::AdmobInterstitialSpecialId, nullptr, Type::String, ""},
    {Name::AdmobInterstitialSpecialLoc, "AdmobInterstitialSpecialLoc", Type::String, "1,3"},
    {Name::AdmobBannerIdHf, "AdmobBannerIdHf", Type::String, kAdUnit},
    {Name::AdmobRewardIdHf, "AdmobRewardIdHf", Type::String, kAdUnit},
    {Name::AdmobInterstitialIdHf, "AdmobInterstitialIdHf", Type::String, kAdUnit},
    {Name::AdmobBannerIdMf, "AdmobBannerIdMf", Type::String, kAdUnit},
    {Name::AdmobRewardIdMf, "AdmobRewardIdMf", Type::String, kAdUnit},
    {Name::AdmobInterstitialIdMf, "AdmobInterstitialIdMf", Type::String, kAdUnit},
    {Name::ShowAdmobHfFirst, "ShowAdmobHfFirst", Type::Boolean, true},
    {Name::adMobAppOpen, "adMobAppOpen", Type::String, kAdUnit},
    {Name::adMobRectBannerId, "adMobRectBannerId", Type::String, kAdUnit},
    {Name::delayToShowFreq, "delayToShowFreq", Type::Double, 120.0},
    {Name::incFreqTime, "incFreqTime", Type::Long, std::int64_t{2}},
    {Name::countDownTimeFreq, "countDownTimeFreq", Type::Double, 3.0},
    {Name::LovinInterstId, "LovinInterstId", Type::String, ""},
    {Name::LovinBannerId, "LovinBannerId", Type::String, ""},
    {Name::LovinRewardId, "LovinRewardId", Type::String, ""},
    {Name::CrossPromoURL, "CrossPromoURL", Type::String, ""},
    {Name::CrossPromoJSON, "CrossPromoJSON", Type::String, ""},
    {Name::ExtraIntersti, "ExtraIntersti", Type::Long, std::int64_t{1}},
    {Name::ExtraBanners, "ExtraBanners", Type::Long, std::int64_t{1}},
    {Name::HideBannersOnFullScreenAd, "HideBannersOnFullScreenAd", Type::Long, std::int64_t{2}},
    {Name::FreqIntersti, "FreqIntersti", Type::Long, std::int64_t{1}},
    {Name::T1Countries, "T1Countries", Type::String, "us,au,ca,gb"},
    {Name::T2Countries, "T2Countries", Type::String,
     "nz,ch,kr,jp,de,tw,at,nl,sg,fr,be,it,ru,br,cr"},
    {Name::MemAdvisorMB, "MemAdvisorMB", Type::String, "0.1,100,0.12,150"},
    {Name::ImpIgnoreNetwork, "ImpIgnoreNetwork", Type::String, "Google AdMob"},
    {Name::InisialSettingIndx, "InisialSettingIndx", Type::Long, std::int64_t{4}},
    {Name::PlayerValue, "PlayerValue", Type::Long, std::int64_t{0}},
    {Name::ShowMiniGame, "ShowMiniGame", Type::Boolean, false},
    {Name::BuyItemId, "BuyItemId", Type::Long, std::int64_t{-1}},
    {Name::ShowSpinWheel, "ShowSpinWheel", Type::Boolean, false},
};

struct Catalogued : testing_support::EngineTest {
    // Built before the test body runs, so the factory is in place by the first Instance() call.
    testing_support::HandLoaderSelection selection;
};

// Every name's key, type and default as a freshly made manager answers them through all four
// getters: the getter of the parameter's type gives the default, the other three their fallbacks
// (no conversion), and the name without a record gives only fallbacks.
TEST_F(Catalogued, EveryNameHasItsKeyTypeAndDefaultAndTheOtherGettersFallBack) {
    ASSERT_EQ(std::size(kCatalogue), 40u);
    ASSERT_EQ(Catalogue().size(), 40u);
    RemoteConfigManager* manager = RemoteConfigManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->IsLoaded());
    const std::regex adUnit("ca-app-pub-[0-9]{16}/[0-9]{10}");
    // Collects the ids seen so far; insert() tells of a repeat, so two names cannot share one id.
    std::set<std::string> adUnits;
    for (int number = 0; number < 40; ++number) {
        const Line& line = kCatalogue[number];
        SCOPED_TRACE(std::string(NameText(line.name)));
        EXPECT_EQ(static_cast<int>(line.name), number);
        EXPECT_EQ(Catalogue()[static_cast<std::size_t>(number)].type, line.type);
        const auto parameter = manager->GetParameter(line.name);
        // Only a row with a key may have a record; the test stops here on a mismatch.
        ASSERT_EQ(parameter.has_value(), line.key != nullptr);
        // Starts as the row's default and is replaced by the actual id for an ad unit row, so that
        // the getter check further down has a real text to compare with.
        RemoteConfigValue expected = line.value;
        if (parameter) {
            EXPECT_EQ(parameter->Key, line.key);
            EXPECT_EQ(parameter->ParameterType, line.type);
            EXPECT_EQ(parameter->ParameterName, line.name);
            if (std::get_if<std::string>(&line.value) &&
                std::get<std::string>(line.value) == kAdUnit) {
                const auto* id = std::get_if<std::string>(&parameter->Value);
                ASSERT_NE(id, nullptr);
                EXPECT_TRUE(std::regex_match(*id, adUnit)) << *id;
                EXPECT_TRUE(adUnits.insert(*id).second) << *id << " twice";
                expected = *id;
            }
            EXPECT_EQ(parameter->Value, expected);
        }
        const bool registered = parameter.has_value();
        // False for each type when the name has no record: AdmobInterstitialSpecialId is listed as
        // a String, yet GetStringValue must give its fallback.
        const auto is = [&](Type type) { return registered && line.type == type; };
        // DecInterstImpAfter, for example, gives 7 here, then 1.0, an empty text and false from
        // the other three getters.
        EXPECT_EQ(manager->GetLongValue(line.name),
                  is(Type::Long) ? std::get<std::int64_t>(expected) : 1);
        EXPECT_EQ(manager->GetDoubleValue(line.name),
                  is(Type::Double) ? std::get<double>(expected) : 1.0);
        EXPECT_EQ(manager->GetStringValue(line.name),
                  is(Type::String) ? std::get<std::string>(expected) : "");
        EXPECT_EQ(manager->GetBoolValue(line.name),
                  is(Type::Boolean) ? std::get<bool>(expected) : false);
    }
    EXPECT_EQ(adUnits.size(), 11u);
    EXPECT_EQ(DefaultParameters().size(), 39u);
}

TEST_F(Catalogued, TheDefaultsHandedToTheLoaderAreTheThirtyNineRecordsByKey) {
    // Called for its effect: making the manager makes the loader and hands it the defaults.
    RemoteConfigManager::Instance();
    // loader() dereferences the pointer that made() tests, so the test has to stop here when no
    // loader was made.
    ASSERT_TRUE(selection.made());
    const auto& handed = selection.loader().handed;
    // Together with the loop, which finds 39 different keys, the equal size rules out extra
    // entries.
    EXPECT_EQ(handed.size(), 39u);
    for (const Line& line : kCatalogue) {
        if (!line.key) continue;
        const auto found = handed.find(line.key);
        ASSERT_NE(found, handed.end()) << line.key;
        EXPECT_EQ(Halvane::RemoteData::TypeOf(found->second), line.type) << line.key;
    }
    EXPECT_EQ(handed.at("IntAdTimes"), RemoteConfigValue{std::string("10,45")});
    EXPECT_EQ(selection.loader().starts, 1);
}

// Names outside the enumeration (a number read from outside) answer the fallbacks too.
TEST_F(Catalogued, ANumberOutsideTheEnumerationGetsTheFallbacks) {
    RemoteConfigManager* manager = RemoteConfigManager::Instance();
    // One below the first number, one past the last, which is 39, and one far outside, so both
    // ends of the range are tried.
    for (const int number : {-1, 40, 1 << 30}) {
        const auto name = static_cast<Name>(number);
        EXPECT_EQ(manager->GetLongValue(name), 1);
        EXPECT_EQ(manager->GetDoubleValue(name), 1.0);
        EXPECT_EQ(manager->GetStringValue(name), "");
        EXPECT_FALSE(manager->GetBoolValue(name));
        EXPECT_FALSE(manager->GetParameter(name).has_value());
        EXPECT_EQ(NameText(name), "?");
    }
}

}  // namespace

// Runs the shared SingleService suite on the manager; the RemoveComponent given here is the
// duplicate rule that remote_config_manager_test.cpp follows through with values and listeners.
INSTANTIATE_TYPED_TEST_SUITE_P(
    RemoteConfigManager, SingleService,
    testing_support::ServiceCase<testing_support::Promise(
        testing_support::kServiceClass<Halvane::RemoteData::RemoteConfigManager>,
        "RemoteConfigManager", engine::OnDuplicate::RemoveComponent,
        engine::Lifetime::KeptOnEverySetUp)>);
