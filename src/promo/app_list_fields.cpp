/*
 * Turns single members of a promotion list into checked values, so that the two list readers share
 * one set of limits. A wrong version or app array fails the whole list with a reason, while a bad
 * field only reads as none and leaves its app to the caller.
 */
#include "promo/app_list_fields.h"

#include <algorithm>
#include <limits>

namespace Quorvex::Promo {

namespace {

constexpr std::string_view kStoreDetails = "https://play.google.com/store/apps/details?id=";

// Takes an unsigned char because a signed one would make bytes from 0x80 up negative, and UTF-8
// text would then count as control characters.
bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

}  // namespace

engine::Result<std::int32_t> ReadVersion(const json::Value& document) {
    const json::Value& version = document["Version"];
    if (!version.exists()) return 0;
    return version.NumberIn(
        engine::NumberRange<std::int32_t>{std::numeric_limits<std::int32_t>::min(),
                                          std::numeric_limits<std::int32_t>::max()},
        "Version");
}

// The returned pointer leads into `document`, which must outlive it.
engine::Result<const json::Value*> ReadAppArray(const json::Value& document,
                                                std::string_view name) {
    const json::Value* apps = document.Find(name);
    if (!apps || !apps->IsArray()) {
        return engine::Failure{"\"" + std::string(name) + "\" is not an array"};
    }
    if (apps->size() > kMaxApps) {
        return engine::Failure{"\"" + std::string(name) + "\" holds " +
                               std::to_string(apps->size()) + " apps, more than " +
                               std::to_string(kMaxApps)};
    }
    return apps;
}

bool IsValidAppId(std::string_view id) {
    return !id.empty() && id.size() <= kMaxFieldBytes &&
           std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '_';
           });
}

std::optional<std::string> ReadField(const json::Value& app, std::string_view name) {
    const json::Value& field = app[name];
    if (!field.IsText()) return std::nullopt;
    std::optional<std::string> text = field.Text();
    if (text && text->size() > kMaxFieldBytes) return std::nullopt;
    return text;
}

std::optional<std::string> ReadTitle(const json::Value& app, std::string_view name) {
    const json::Value& field = app[name];
    if (!field.IsText()) return std::nullopt;
    std::string title;
    // Control characters go before the length is measured, so 83 bytes with 3 of them fit the 80
    // uncut.
    for (const char c : field.TextOr("")) {
        if (!IsControl(static_cast<unsigned char>(c))) title += c;
    }
    if (title.size() > kMaxTitleBytes) {
        // `title[end]` is the first byte to be cut. With a two-byte character at 79 and 80, byte
        // 80 is a continuation byte, so `end` steps back to 79 and the whole character goes.
        std::size_t end = kMaxTitleBytes;
        // Back to the start of a character, so that no half character is left at the end.
        while (end > 0 && (static_cast<unsigned char>(title[end]) & 0xC0) == 0x80) --end;
        title.resize(end);
    }
    return title;
}

std::optional<std::string> ReadLinkSuffix(const json::Value& app, std::string_view name) {
    std::optional<std::string> suffix = ReadField(app, name);
    if (!suffix) return std::nullopt;
    // '&' and '=' pass, as the suffix continues the link's query; a '#' would end that query and
    // start a fragment.
    const bool clean = std::none_of(suffix->begin(), suffix->end(), [](char c) {
        return IsControl(static_cast<unsigned char>(c)) || c == ' ' || c == '#';
    });
    if (!clean) return std::nullopt;
    return suffix;
}

// Nothing is checked or separated here: `id` must have passed IsValidAppId, and `utm` has to bring
// its own '&'.
std::string StoreLink(std::string_view id, std::string_view utm) {
    std::string link(kStoreDetails);
    link += id;
    link += utm;
    return link;
}

}  // namespace Quorvex::Promo
