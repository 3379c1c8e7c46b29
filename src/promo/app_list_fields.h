#pragma once
// What the two promotion lists (the cross-promotion descriptor and the more-apps list) read the
// same way, hostile text as they are: the list's version, the array of apps and its cap, the
// checked forms of an app's identifier, title, addresses and link suffix, and the store link.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json.h"

namespace Quorvex::Promo {

// More apps than a page or a panel can ever offer; a longer list is refused whole, as it also
// asks for as many icon downloads.
inline constexpr std::size_t kMaxApps = 100;
// Titles are cut to this many bytes (on a character boundary), as the panel shows one line.
inline constexpr std::size_t kMaxTitleBytes = 80;
// Identifiers, icon addresses and link suffixes longer than this are refused.
inline constexpr std::size_t kMaxFieldBytes = 2048;

// "Version": absent reads as 0; anything but a whole number of 32 bits is a failure.
engine::Result<std::int32_t> ReadVersion(const json::Value& document);
// The array `name` of at most kMaxApps elements, or the reason it can't be taken.
engine::Result<const json::Value*> ReadAppArray(const json::Value& document, std::string_view name);

// A store package identifier: letters, digits, '.' and '_' only, so it can go into a link as it is.
bool IsValidAppId(std::string_view id);
// The member as text, or none when absent, of another kind or too long.
std::optional<std::string> ReadField(const json::Value& app, std::string_view name);
// The member as a title: control characters dropped, cut to kMaxTitleBytes.
std::optional<std::string> ReadTitle(const json::Value& app, std::string_view name);
// A link suffix: kept only when it holds no spaces, control characters or '#'.
std::optional<std::string> ReadLinkSuffix(const json::Value& app, std::string_view name);

// The store's page of `id`, with `utm` appended as it is: "/store/apps/details?id=<id><utm>".
std::string StoreLink(std::string_view id, std::string_view utm);

}  // namespace Quorvex::Promo
