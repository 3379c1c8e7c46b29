/*
 * Turns the text of an app list into a descriptor, or into a Failure carrying the reason of the
 * first check that did not pass. parseItem reads each array element without rejecting it, so it is
 * left to the code that shows the list to skip an app.
 */
#include "promo/more_apps_descriptor.h"

#include "promo/app_list_fields.h"

namespace Quorvex::MoreAppsPage {

AppItem parseItem(const json::Value& node) {
    AppItem item;
    item.AppTitle = Promo::ReadTitle(node, "AppTitle");
    item.IconUrl = Promo::ReadField(node, "IconUrl");
    item.Id = Promo::ReadField(node, "Id");
    return item;
}

engine::Result<MoreAppsDescriptor> ParseMoreApps(std::string_view text) {
    auto document = json::Parse(text);
    if (!document) return engine::Failure{document.error()};
    if (!document->IsObject()) return engine::Failure{"the list is not a JSON object"};
    auto version = Promo::ReadVersion(*document);
    if (!version) return engine::Failure{version.error()};
    const std::string arrayName = std::string(KEY_APPLIST) + std::string(KEY_ANDROID);
    auto apps = Promo::ReadAppArray(*document, arrayName);
    if (!apps) return engine::Failure{apps.error()};

    MoreAppsDescriptor descriptor;
    descriptor.Version = *version;
    // Taken from the array itself, so it equals Items.size(): three elements give 3 and the valid
    // indexes 0 to 2.
    descriptor.AppsCount = static_cast<std::int32_t>((*apps)->size());
    for (const json::Value& element : (*apps)->elements()) {
        descriptor.Items.push_back(parseItem(element));
    }
    return descriptor;
}

}  // namespace Quorvex::MoreAppsPage
