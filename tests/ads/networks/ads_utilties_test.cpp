// The country tier: a two-letter code from the SIM (else the network), sorted by the two remote
// lists exactly as they are written.
#include "ads/networks/ads_utilties.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "ads/networks/fake_telephony.h"
#include "engine/log.h"

namespace {

using Halvane::Ads::AdsUtilties;

constexpr std::string_view kT1 = AdsUtilties::T1Countries;
constexpr std::string_view kT2 = AdsUtilties::T2Countries;

struct TierCase {
    std::string code;
    std::string t1;
    std::string t2;
    int tier;
};

TEST(CountryGroupOf, SortsACodeByTheListsAsWritten) {
    const TierCase cases[] = {
        {"us", std::string(kT1), std::string(kT2), 1},
        {"gb", std::string(kT1), std::string(kT2), 1},
        {"de", std::string(kT1), std::string(kT2), 2},
        {"cr", std::string(kT1), std::string(kT2), 2},
        {"zz", std::string(kT1), std::string(kT2), 0},
        {"", std::string(kT1), std::string(kT2), 0},
        // In both lists: the second wins.
        {"us", "us,au", "us,de", 2},
        // A space after each comma: only the first piece can match.
        {"us", "us, au, ca", "", 1},
        {"au", "us, au, ca", "", 0},
        // Capitals never match a lower-case code.
        {"us", "US,AU", "", 0},
        // Empty pieces and garbage match nothing a code can be.
        {"us", ",,,us,", "", 1},
        {"us", "", "", 0},
        {"us", "\x01us\xff,;us;", "", 0},
        // Not two letters: no country, even where a list holds the same text.
        {"usa", "usa", "", 0},
        {"u", "u", "", 0},
        {"1a", "1a", "", 0},
        {"u ", "u ", "", 0},
        {"US", "US", "", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AdsUtilties::CountryGroupOf(c.code, c.t1, c.t2), c.tier)
            << "'" << c.code << "' in '" << c.t1 << "' / '" << c.t2 << "'";
    }
}

class CountryLookup : public ::testing::Test {
  protected:
    CountryLookup() { android::Install(phoneHolder); }
    ~CountryLookup() override { android::Install(nullptr); }

    std::shared_ptr<ads_testing::FakeTelephony> phoneHolder =
        std::make_shared<ads_testing::FakeTelephony>();
    ads_testing::FakeTelephony& phone = *phoneHolder;
    engine::LogCapture log;
};

TEST_F(CountryLookup, TakesTheSimCountryElseTheNetworkCountryInLowerCase) {
    struct Case {
        std::optional<std::string> sim;
        std::optional<std::string> network;
        std::string code;
        int tier;
    };
    const Case cases[] = {
        {"US", "DE", "us", 1},
        {"", "DE", "de", 2},
        {std::nullopt, "De", "de", 2},
        {"", "", "", 0},
        {std::nullopt, std::nullopt, "", 0},
        {"ZZ", "us", "zz", 0},
    };
    for (const auto& c : cases) {
        phone.simCountry = c.sim;
        phone.networkCountry = c.network;
        AdsUtilties utilties;
        EXPECT_EQ(utilties.GetCountryCode(), c.code);
        EXPECT_EQ(utilties.GetContryGroup(kT1, kT2), c.tier);
    }
    // No country is no failure: nothing is logged.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(CountryLookup, AsksTheTelephonyServiceOncePerObject) {
    phone.simCountry = "gb";
    AdsUtilties utilties;
    EXPECT_EQ(utilties.GetContryGroup(kT1, kT2), 1);
    const int calls = phone.telephonyCalls;
    phone.simCountry = "de";
    EXPECT_EQ(utilties.GetCountryCode(), "gb");
    EXPECT_EQ(utilties.GetContryGroup(kT1, kT2), 1);
    EXPECT_EQ(phone.telephonyCalls, calls);
}

TEST_F(CountryLookup, AFailureOfTheAndroidSideIsLoggedAndGivesTierZero) {
    phone.telephonyThrows = true;
    EXPECT_EQ(AdsUtilties().GetContryGroup(kT1, kT2), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "aaaCountry_no permission"), 1);

    phone.telephonyThrows = false;
    phone.hasActivity = false;
    EXPECT_EQ(AdsUtilties().GetContryGroup(kT1, kT2), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "aaaCountry_"), 2);

    android::Install(nullptr);
    EXPECT_EQ(AdsUtilties().GetContryGroup(kT1, kT2), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "aaaCountry_no Android bridge"), 1);
}

TEST_F(CountryLookup, TheLocaleCountryIsLowerCaseAndEmptyWhenUnknown) {
    phone.localeCountry = "FR";
    EXPECT_EQ(AdsUtilties().GetLocaleCountryCode(), "fr");
    phone.localeCountry = std::nullopt;
    EXPECT_EQ(AdsUtilties().GetLocaleCountryCode(), "");
}

}  // namespace
