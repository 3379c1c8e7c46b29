/*
 * Turns the device's country into a tier by matching its code against two comma-separated lists.
 * The argument-free GetContryGroup fetches the lists and passes them to its overload, which gets
 * the code from GetCountryCode and leaves the decision to CountryGroupOf. Matching is exact, so
 * codes are lowered before they reach it. The object's only state is two cached strings, one for
 * the telephony country and one for the locale; the locale plays no part in the tier.
 */
#include "ads/networks/ads_utilties.h"

#include <cctype>
#include <exception>
#include <optional>

#include "platform/android.h"
#include "platform/engine.h"
#include "remote/remote_config_manager.h"

namespace Halvane::Ads {
namespace {

// Codes from the Android side come in any case; the lists are written in lower case.
std::string Lowered(std::string text) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsTwoLowerLetters(std::string_view code) {
    // The size test comes first and keeps both index reads in bounds.
    return code.size() == 2 && code[0] >= 'a' && code[0] <= 'z' && code[1] >= 'a' && code[1] <= 'z';
}

}  // namespace

bool AdsUtilties::doesHaveCountrie(std::string_view deviceCountrie,
                                   std::string_view listCountries) {
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = listCountries.find(',', start);
        // Looking for "ch" in "nz,ch": the first comma is at 2, giving "nz", then start becomes 3
        // and the rest, "ch", matches. An empty list or a trailing comma yields an empty piece,
        // which only an empty code would match.
        const std::string_view piece = listCountries.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (piece == deviceCountrie) return true;
        if (comma == std::string_view::npos) return false;
        start = comma + 1;
    }
}

std::int32_t AdsUtilties::CountryGroupOf(std::string_view code, std::string_view t1Countries,
                                         std::string_view t2Countries) {
    // Anything but a two-letter code is no country: it must not match a stray piece of a list.
    if (!IsTwoLowerLetters(code)) return 0;
    // T2 is asked before T1, and this order alone gives it precedence for a country found in both.
    if (doesHaveCountrie(code, t2Countries)) return 2;
    return doesHaveCountrie(code, t1Countries) ? 1 : 0;
}

std::int32_t AdsUtilties::GetContryGroup() {
    using RemoteData::RemoteConfigManager;
    using RemoteData::RemoteConfigParameterName;
    const RemoteConfigManager* remote = RemoteConfigManager::Instance();
    return GetContryGroup(remote->GetStringValue(RemoteConfigParameterName::T1Countries),
                          remote->GetStringValue(RemoteConfigParameterName::T2Countries));
}

std::int32_t AdsUtilties::GetContryGroup(std::string_view t1Countries,
                                         std::string_view t2Countries) {
    try {
        return CountryGroupOf(GetCountryCode(), t1Countries, t2Countries);
    } catch (const std::exception& failure) {
        engine::LogError(std::string("aaaCountry_") + failure.what());
    }
    return 0;
}

std::string AdsUtilties::GetCountryCode() {
    // Only a country that was found is kept. After an empty answer or an exception strCountry is
    // still empty, so the next call asks the telephony service again.
    if (!strCountry.empty()) return Lowered(strCountry);
    // The handles are released when they go out of scope, also when a call throws.
    const android::Object activity = android::CurrentActivity();
    const auto serviceName = activity.GetStatic<std::string>("TELEPHONY_SERVICE");
    const android::Object telephony =
        activity.Call<android::Object>("getSystemService", serviceName);
    // A Java null arrives as an empty optional and becomes "", which sends the search on to the
    // network's country.
    strCountry = telephony.Call<std::optional<std::string>>("getSimCountryIso").value_or("");
    if (strCountry.empty()) {
        strCountry =
            telephony.Call<std::optional<std::string>>("getNetworkCountryIso").value_or("");
    }
    return Lowered(strCountry);
}

std::string AdsUtilties::GetLocaleCountryCode() {
    if (countryLocale.empty()) {
        const android::Object locale =
            android::CallStatic<android::Object>("java.util.Locale", "getDefault");
        countryLocale = locale.Call<std::optional<std::string>>("getCountry").value_or("");
    }
    countryLocale = Lowered(countryLocale);
    return countryLocale;
}

}  // namespace Halvane::Ads
