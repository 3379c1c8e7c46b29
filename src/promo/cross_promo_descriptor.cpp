/*
 * Reads a descriptor in two stages: the document's shape, version and app array must be right or
 * the whole text fails, then each app is read and dropped alone if its identifier won't do.
 * Nothing is stored here; the caller gets the list and the remote section together.
 */
#include "promo/cross_promo_descriptor.h"

#include "promo/app_list_fields.h"

namespace Quorvex::SelfCrossPromo {

AppItem parseItem(const json::Value& node) {
    AppItem item;
    item.AppTitle = Promo::ReadTitle(node, "title");
    item.IconUrl = Promo::ReadField(node, "icon");
    item.Id = Promo::ReadField(node, "Id");
    item.utm = Promo::ReadLinkSuffix(node, "utm");
    // Only a JSON boolean counts; a 1 or "true" reads as false.
    item.useGetPlayImg = node["showPlayImg"].IsBoolean() && node["showPlayImg"].BoolOr(false);
    return item;
}

engine::Result<ParsedDescriptor> ParseDescriptor(std::string_view text, std::string_view ownAppId) {
    auto document = json::Parse(text);
    if (!document) return engine::Failure{document.error()};
    if (!document->IsObject()) return engine::Failure{"the descriptor is not a JSON object"};
    auto version = Promo::ReadVersion(*document);
    if (!version) return engine::Failure{version.error()};
    auto apps = Promo::ReadAppArray(*document, KEY_APPS_ANDROID);
    if (!apps) return engine::Failure{apps.error()};

    ParsedDescriptor parsed;
    parsed.descriptor.Version = *version;
    // Counted before filtering: 4 elements, one of them this app and one with a bad "Id", give
    // AppsCount 4 and 2 Items.
    parsed.descriptor.AppsCount = static_cast<std::int32_t>((*apps)->size());
    for (const json::Value& element : (*apps)->elements()) {
        AppItem item = parseItem(element);
        if (item.Id && *item.Id == ownAppId) continue;
        if (!item.Id || !Promo::IsValidAppId(*item.Id)) continue;
        parsed.descriptor.Items.push_back(std::move(item));
    }
    const json::Value& remote = (*document)[KEY_REMOTE_ANDROID];
    // A missing or wrongly typed section becomes an empty object, so readers can look up members
    // without checking its kind.
    parsed.remoteNode = remote.IsObject() ? remote : json::Value::EmptyObject();
    return parsed;
}

}  // namespace Quorvex::SelfCrossPromo
