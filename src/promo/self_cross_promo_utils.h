#pragma once
// The cross promotion's files in the data folder: the accepted descriptor and one icon per app.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "promo/promo_files.h"

namespace Quorvex::SelfCrossPromo::SelfCrossPromoUtils {

inline constexpr std::string_view MORE_APPS_FILENAME = "Quorvex_SelfCrossPromo.json";
inline constexpr std::string_view ICON_PREFIX = "SelfCrossPromo_";

const Promo::PromoFiles& Files();
inline std::filesystem::path GetSettingsFilePath() {
    return Files().GetSettingsFilePath();
}
inline bool ConfigFileExists() {
    return Files().ConfigFileExists();
}
inline std::filesystem::path GetImagePath(std::int32_t index) {
    return Files().GetImagePath(index);
}
inline std::string GetSprite(std::int32_t index) {
    return Files().GetSprite(index);
}

}  // namespace Quorvex::SelfCrossPromo::SelfCrossPromoUtils
