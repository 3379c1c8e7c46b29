#pragma once
// The more-apps list: its JSON member names and its reading, pure so that the fuzz target can
// drive it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/json.h"

namespace Quorvex::MoreAppsPage {

inline constexpr std::string_view KEY_APPLIST = "AppsList";
inline constexpr std::string_view KEY_ANDROID = "-Android";
inline constexpr std::string_view KEY_IOS = "-iOS";  // another platform's; never read

struct AppItem {
    std::optional<std::string> AppTitle;
    std::optional<std::string> IconUrl;
    std::optional<std::string> Id;
};

struct MoreAppsDescriptor {
    std::int32_t AppsCount = 0;
    std::int32_t Version = 0;
    std::vector<AppItem> Items;  // every element, in order, none skipped
};

AppItem parseItem(const json::Value& node);
engine::Result<MoreAppsDescriptor> ParseMoreApps(std::string_view text);

}  // namespace Quorvex::MoreAppsPage
