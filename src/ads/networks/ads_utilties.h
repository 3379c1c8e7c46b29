#pragma once
// The device's country and its country tier, which decides the price floors the ad network tries
// first: 1 for the countries of the remote list T1Countries (high floor first), 2 for those of
// T2Countries (medium floor first), 0 for every other case (no country found, a code that is not
// two letters, in neither list, or a failure of the Android side). A country in both lists gets 2.

#include <cstdint>
#include <string>
#include <string_view>

namespace Halvane::Ads {

class AdsUtilties {
  public:
    // Built-in twins of the remote defaults of the same names; the grouping reads the remote
    // values.
    static constexpr std::string_view T1Countries = "us,au,ca,gb";
    static constexpr std::string_view T2Countries = "nz,ch,kr,jp,de,tw,at,nl,sg,fr,be,it,ru,br,cr";

    // The tier of this device from the remote lists as they stand now. Never fails: a failure is
    // logged ("aaaCountry_" and its message) and gives the tier found so far.
    std::int32_t GetContryGroup();
    // The same against the lists given.
    std::int32_t GetContryGroup(std::string_view t1Countries, std::string_view t2Countries);

    // The lower-case country of the SIM, else of the network, "" when neither is known; found
    // through the telephony service once and kept for the object's life. Failures of the Android
    // side reach the caller as android::JavaException.
    std::string GetCountryCode();
    // The lower-case country of the device's default locale, "" when none; kept likewise.
    std::string GetLocaleCountryCode();

    // Whether the comma-separated list holds the code as one of its pieces, exactly: pieces are
    // neither trimmed nor lower-cased, so " de" or "DE" never match "de".
    static bool doesHaveCountrie(std::string_view deviceCountrie, std::string_view listCountries);

    // The tier of `code` against the two lists; 0 unless `code` is two lower-case letters.
    static std::int32_t CountryGroupOf(std::string_view code, std::string_view t1Countries,
                                       std::string_view t2Countries);

  private:
    std::string strCountry;
    std::string countryLocale;
};

}  // namespace Halvane::Ads
