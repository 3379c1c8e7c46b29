#pragma once
// The remote configuration's data: the parameters every tunable value of the system is read from,
// their types and their values, and the listener type of a load report.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace Halvane::RemoteData {

enum class RemoteConfigParameterType : std::int32_t {
    String = 0,
    Long = 1,  // 64-bit signed integer
    Double = 2,
    Boolean = 3,
};

// Numbered in catalogue order (remote_config_catalogue.cpp); the numbers are stable, because
// consumers and stored files name parameters by them.
enum class RemoteConfigParameterName : std::int32_t {
    ANRListenWaitTime = 0,
    RewardAdsTime = 1,
    InterstitialAdTimes = 2,
    DecInterstImpAfter = 3,
    AdsFailCheckTime = 4,
    AdmobBannerId = 5,
    AdmobRewardId = 6,
    AdmobInterstitialId = 7,
    AdmobInterstitialSpecialId = 8,
    AdmobInterstitialSpecialLoc = 9,
    AdmobBannerIdHf = 10,
    AdmobRewardIdHf = 11,
    AdmobInterstitialIdHf = 12,
    AdmobBannerIdMf = 13,
    AdmobRewardIdMf = 14,
    AdmobInterstitialIdMf = 15,
    ShowAdmobHfFirst = 16,
    adMobAppOpen = 17,
    adMobRectBannerId = 18,
    delayToShowFreq = 19,
    incFreqTime = 20,
    countDownTimeFreq = 21,
    LovinInterstId = 22,
    LovinBannerId = 23,
    LovinRewardId = 24,
    CrossPromoURL = 25,
    CrossPromoJSON = 26,
    ExtraIntersti = 27,
    ExtraBanners = 28,
    HideBannersOnFullScreenAd = 29,
    FreqIntersti = 30,
    T1Countries = 31,
    T2Countries = 32,
    MemAdvisorMB = 33,
    ImpIgnoreNetwork = 34,
    InisialSettingIndx = 35,
    PlayerValue = 36,
    ShowMiniGame = 37,
    BuyItemId = 38,
    ShowSpinWheel = 39,
};
inline constexpr int kParameterNameCount = 40;

// A parameter's value. The alternative held is the value's tag, which must match the parameter's
// type: the getters check it and never convert.
using RemoteConfigValue = std::variant<std::string, std::int64_t, double, bool>;

// The tag a value of `type` carries.
RemoteConfigParameterType TypeOf(const RemoteConfigValue& value);

struct RemoteConfigParameter {
    // The key under which the value is stored remotely and in the defaults map. Case-sensitive.
    std::string Key;
    RemoteConfigValue Value;
    RemoteConfigParameterName ParameterName = RemoteConfigParameterName::ANRListenWaitTime;
    RemoteConfigParameterType ParameterType = RemoteConfigParameterType::String;
};

// Where a parameter's current value came from: nowhere (a name without a record), a remote
// value, or the built-in default.
enum class RemoteConfigValueSource { Static, Remote, Default };
std::string_view SourceText(RemoteConfigValueSource source);  // "static", "remote", "default"

// A load report: whether a fetch has brought fresh values, and how many fetches were started.
using RemoteConfigLoadedAction = std::function<void(bool isUpdatedValues, std::int32_t tryCount)>;

// The names as the code spells them ("DecInterstImpAfter", "Long"), for log lines and listings;
// "?" for a number outside the enumeration.
std::string_view NameText(RemoteConfigParameterName name);
std::string_view TypeText(RemoteConfigParameterType type);

// The value in the form listings and log lines show: texts as they are, integers in decimal,
// doubles in their shortest form that reads back the same, booleans as true or false.
std::string ValueText(const RemoteConfigValue& value);

}  // namespace Halvane::RemoteData
