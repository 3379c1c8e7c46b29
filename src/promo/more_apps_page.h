#pragma once
// The more-apps page's parts beside its handler: its files in the data folder (Utils), one entry
// of the list (ItemView, ItemContainer), the list authored with the scene (ItemLoader) and the
// scrolling list itself (MoreAppsScrollController).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "promo/promo_files.h"

namespace Quorvex::MoreAppsPage {

namespace Utils {
inline constexpr std::string_view MORE_APPS_FILENAME = "Quorvex_MoreApps.json";
inline constexpr std::string_view ICON_PREFIX = "MoreAppIcon_";
const Promo::PromoFiles& Files();
}  // namespace Utils

// One entry to show.
struct ItemContainer {
    std::string sprite;  // empty: no icon
    std::string appName;
    std::function<void()> btnAction;
};

// On the entry template.
class ItemView : public engine::Component {
  public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> appName;
    engine::Ref<engine::Button> btn;
};

struct ItemElement {
    std::string AppIcon;  // sprite name
    std::string AppName;
    std::string AppId;
};

// The list authored with the scene, shown until a downloaded one has an app with its icon.
class ItemLoader : public engine::Component {
  public:
    std::vector<ItemElement> AndroidApps;
    std::vector<ItemElement> IosApps;  // another platform's; never read
};

// Makes one entry object under `parent` from a template; the scene provides it.
using ItemTemplate = std::function<engine::Object&(engine::Object& parent)>;

class MoreAppsScrollController : public engine::Component {
  public:
    ItemTemplate _itemTemplate;
    engine::Ref<engine::Object> _fitter;  // the container the entries go under

    void AddItem(const ItemContainer& item);
    void ClearList();
    std::int32_t ItemCount() const { return _itemCount; }

  private:
    std::int32_t _itemCount = 0;
};

}  // namespace Quorvex::MoreAppsPage
