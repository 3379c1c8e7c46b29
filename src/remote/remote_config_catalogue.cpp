#include "remote/remote_config_catalogue.h"

#include <array>
#include <charconv>
#include <string>

namespace Halvane::RemoteData {

namespace {

using Name = RemoteConfigParameterName;
using Type = RemoteConfigParameterType;

CatalogueEntry Text(Name name, std::string_view key, std::string_view value) {
    return {name, key, Type::String, RemoteConfigValue{std::string(value)}};
}
CatalogueEntry Long(Name name, std::string_view key, std::int64_t value) {
    return {name, key, Type::Long, RemoteConfigValue{value}};
}
CatalogueEntry Double(Name name, std::string_view key, double value) {
    return {name, key, Type::Double, RemoteConfigValue{value}};
}
CatalogueEntry Boolean(Name name, std::string_view key, bool value) {
    return {name, key, Type::Boolean, RemoteConfigValue{value}};
}

// The deployment's ad unit ids, one per unit, each distinct; a remote value replaces any of them.
constexpr std::string_view kBannerId = "ca-app-pub-7306144025638122/4183650015";
constexpr std::string_view kRewardId = "ca-app-pub-7306144025638122/4183650023";
constexpr std::string_view kInterstitialId = "ca-app-pub-7306144025638122/4183650031";
constexpr std::string_view kBannerIdHf = "ca-app-pub-7306144025638122/4183650049";
constexpr std::string_view kRewardIdHf = "ca-app-pub-7306144025638122/4183650057";
constexpr std::string_view kInterstitialIdHf = "ca-app-pub-7306144025638122/4183650065";
constexpr std::string_view kBannerIdMf = "ca-app-pub-7306144025638122/4183650073";
constexpr std::string_view kRewardIdMf = "ca-app-pub-7306144025638122/4183650081";
constexpr std::string_view kInterstitialIdMf = "ca-app-pub-7306144025638122/4183650099";
constexpr std::string_view kAppOpenId = "ca-app-pub-7306144025638122/4183650103";
constexpr std::string_view kRectBannerId = "ca-app-pub-7306144025638122/4183650111";

const std::array<CatalogueEntry, kParameterNameCount>& Table() {
    static const std::array<CatalogueEntry, kParameterNameCount> table = {
        Long(Name::ANRListenWaitTime, "ANRListenWaitTime", 2600),
        Double(Name::RewardAdsTime, "RewardAdsTime", 2.0),
        Text(Name::InterstitialAdTimes, "IntAdTimes", "10,45"),
        Long(Name::DecInterstImpAfter, "DecInterstImpAfter", 7),
        Double(Name::AdsFailCheckTime, "AdsFailCheckTime", 70.0),
        Text(Name::AdmobBannerId, "AdmobBannerId", kBannerId),
        Text(Name::AdmobRewardId, "AdmobRewardId", kRewardId),
        Text(Name::AdmobInterstitialId, "AdmobInterstitialId", kInterstitialId),
        // Read by the ads controller, but never registered: it always reads "".
        CatalogueEntry{Name::AdmobInterstitialSpecialId, std::nullopt, Type::String, std::nullopt},
        Text(Name::AdmobInterstitialSpecialLoc, "AdmobInterstitialSpecialLoc", "1,3"),
        Text(Name::AdmobBannerIdHf, "AdmobBannerIdHf", kBannerIdHf),
        Text(Name::AdmobRewardIdHf, "AdmobRewardIdHf", kRewardIdHf),
        Text(Name::AdmobInterstitialIdHf, "AdmobInterstitialIdHf", kInterstitialIdHf),
        Text(Name::AdmobBannerIdMf, "AdmobBannerIdMf", kBannerIdMf),
        Text(Name::AdmobRewardIdMf, "AdmobRewardIdMf", kRewardIdMf),
        Text(Name::AdmobInterstitialIdMf, "AdmobInterstitialIdMf", kInterstitialIdMf),
        Boolean(Name::ShowAdmobHfFirst, "ShowAdmobHfFirst", true),
        Text(Name::adMobAppOpen, "adMobAppOpen", kAppOpenId),
        Text(Name::adMobRectBannerId, "adMobRectBannerId", kRectBannerId),
        Double(Name::delayToShowFreq, "delayToShowFreq", 120.0),
        Long(Name::incFreqTime, "incFreqTime", 2),
        Double(Name::countDownTimeFreq, "countDownTimeFreq", 3.0),
        Text(Name::LovinInterstId, "LovinInterstId", ""),
        Text(Name::LovinBannerId, "LovinBannerId", ""),
        Text(Name::LovinRewardId, "LovinRewardId", ""),
        Text(Name::CrossPromoURL, "CrossPromoURL", ""),
        Text(Name::CrossPromoJSON, "CrossPromoJSON", ""),
        Long(Name::ExtraIntersti, "ExtraIntersti", 1),
        Long(Name::ExtraBanners, "ExtraBanners", 1),
        Long(Name::HideBannersOnFullScreenAd, "HideBannersOnFullScreenAd", 2),
        Long(Name::FreqIntersti, "FreqIntersti", 1),
        Text(Name::T1Countries, "T1Countries", "us,au,ca,gb"),
        Text(Name::T2Countries, "T2Countries", "nz,ch,kr,jp,de,tw,at,nl,sg,fr,be,it,ru,br,cr"),
        Text(Name::MemAdvisorMB, "MemAdvisorMB", "0.1,100,0.12,150"),
        Text(Name::ImpIgnoreNetwork, "ImpIgnoreNetwork", "Google AdMob"),
        Long(Name::InisialSettingIndx, "InisialSettingIndx", 4),
        Long(Name::PlayerValue, "PlayerValue", 0),
        Boolean(Name::ShowMiniGame, "ShowMiniGame", false),
        Long(Name::BuyItemId, "BuyItemId", -1),
        Boolean(Name::ShowSpinWheel, "ShowSpinWheel", false),
    };
    return table;
}

constexpr std::array<std::string_view, kParameterNameCount> kNames = {
    "ANRListenWaitTime",
    "RewardAdsTime",
    "InterstitialAdTimes",
    "DecInterstImpAfter",
    "AdsFailCheckTime",
    "AdmobBannerId",
    "AdmobRewardId",
    "AdmobInterstitialId",
    "AdmobInterstitialSpecialId",
    "AdmobInterstitialSpecialLoc",
    "AdmobBannerIdHf",
    "AdmobRewardIdHf",
    "AdmobInterstitialIdHf",
    "AdmobBannerIdMf",
    "AdmobRewardIdMf",
    "AdmobInterstitialIdMf",
    "ShowAdmobHfFirst",
    "adMobAppOpen",
    "adMobRectBannerId",
    "delayToShowFreq",
    "incFreqTime",
    "countDownTimeFreq",
    "LovinInterstId",
    "LovinBannerId",
    "LovinRewardId",
    "CrossPromoURL",
    "CrossPromoJSON",
    "ExtraIntersti",
    "ExtraBanners",
    "HideBannersOnFullScreenAd",
    "FreqIntersti",
    "T1Countries",
    "T2Countries",
    "MemAdvisorMB",
    "ImpIgnoreNetwork",
    "InisialSettingIndx",
    "PlayerValue",
    "ShowMiniGame",
    "BuyItemId",
    "ShowSpinWheel",
};

}  // namespace

std::span<const CatalogueEntry> Catalogue() {
    return Table();
}

std::vector<RemoteConfigParameter> DefaultParameters() {
    std::vector<RemoteConfigParameter> records;
    for (const CatalogueEntry& entry : Table()) {
        if (!entry.key) continue;
        records.push_back({std::string(*entry.key), *entry.defaultValue, entry.name, entry.type});
    }
    return records;
}

RemoteConfigParameterType TypeOf(const RemoteConfigValue& value) {
    return static_cast<RemoteConfigParameterType>(value.index());
}

std::string_view NameText(RemoteConfigParameterName name) {
    const auto index = static_cast<std::int32_t>(name);
    return index >= 0 && index < kParameterNameCount ? kNames[static_cast<std::size_t>(index)]
                                                     : std::string_view("?");
}

std::string_view TypeText(RemoteConfigParameterType type) {
    switch (type) {
        case RemoteConfigParameterType::String:
            return "String";
        case RemoteConfigParameterType::Long:
            return "Long";
        case RemoteConfigParameterType::Double:
            return "Double";
        case RemoteConfigParameterType::Boolean:
            return "Boolean";
    }
    return "?";
}

std::string_view SourceText(RemoteConfigValueSource source) {
    switch (source) {
        case RemoteConfigValueSource::Static:
            return "static";
        case RemoteConfigValueSource::Remote:
            return "remote";
        case RemoteConfigValueSource::Default:
            return "default";
    }
    return "?";
}

std::string ValueText(const RemoteConfigValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
    if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
    std::array<char, 32> buffer{};
    const auto written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::get<double>(value));
    return std::string(buffer.data(), written.ptr);
}

}  // namespace Halvane::RemoteData
