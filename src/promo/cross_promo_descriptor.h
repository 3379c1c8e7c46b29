#pragma once
// The cross-promotion descriptor: its JSON member names and its reading. Reading is pure (no
// engine, no files) so that the fuzz target can drive it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/json.h"

namespace Quorvex::SelfCrossPromo {

inline constexpr std::string_view KEY_VERSION = "Version";
inline constexpr std::string_view KEY_APPS_ANDROID = "AppsAndroid";
inline constexpr std::string_view KEY_APPS_IOS = "AppsIOS";  // another platform's; never read
inline constexpr std::string_view KEY_REMOTE_ANDROID = "RemoteAndroid";
inline constexpr std::string_view KEY_REMOTE_IOS = "RemoteIOS";  // another platform's; never read

struct AppItem {
    // Absent members read as none, not as empty text.
    std::optional<std::string> AppTitle;
    std::optional<std::string> IconUrl;
    std::optional<std::string> Id;
    std::optional<std::string> utm;
    bool useGetPlayImg = false;  // "showPlayImg"
};

struct CrossPromoDescriptor {
    std::int32_t AppsCount = 0;  // elements of "AppsAndroid", skipped ones included
    std::int32_t Version = 0;
    std::vector<AppItem> Items;
};

struct ParsedDescriptor {
    CrossPromoDescriptor descriptor;
    json::Value remoteNode;  // "RemoteAndroid", or an empty object
};

AppItem parseItem(const json::Value& node);
// The descriptor of `text`, leaving out the app whose "Id" is `ownAppId` and apps whose "Id" is no
// valid package identifier; or the reason the text is no descriptor.
engine::Result<ParsedDescriptor> ParseDescriptor(std::string_view text, std::string_view ownAppId);

}  // namespace Quorvex::SelfCrossPromo
