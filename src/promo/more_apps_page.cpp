/*
 * Creates and removes the entry objects of the scrolling list and provides the page's single
 * PromoFiles. The handler calls ClearList before adding a new list's entries and relies on the
 * item count to decide whether the page has something to show.
 */
#include "promo/more_apps_page.h"

namespace Quorvex::MoreAppsPage {

const Promo::PromoFiles& Utils::Files() {
    static const Promo::PromoFiles files{std::string(MORE_APPS_FILENAME), std::string(ICON_PREFIX)};
    return files;
}

void MoreAppsScrollController::AddItem(const ItemContainer& item) {
    engine::Object* fitter = _fitter.Get();
    if (!fitter || !_itemTemplate) return;
    engine::Object& entry = _itemTemplate(*fitter);
    if (auto* view = entry.GetComponent<ItemView>()) {
        if (view->btn && item.btnAction) view->btn->onClick().AddListener(item.btnAction);
        if (view->appName) view->appName->SetText(item.appName);
        if (view->icon) view->icon->sprite = item.sprite;
    }
    entry.transform().localScale = {1, 1, 1};
    ++_itemCount;
}

void MoreAppsScrollController::ClearList() {
    _itemCount = 0;
    engine::Object* fitter = _fitter.Get();
    if (!fitter) return;
    // Copied, because destroying entries may change the fitter's children during the loop.
    const std::vector<engine::Object*> entries = fitter->children();
    for (engine::Object* entry : entries) runtime().Destroy(*entry);
}

}  // namespace Quorvex::MoreAppsPage
