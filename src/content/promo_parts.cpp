#include "content/promo_parts.h"

#include <algorithm>

#include "content/assets.h"
#include "content/json_table.h"
#include "content/ui_kit.h"
#include "promo/cross_promo_controller.h"
#include "promo/cross_promo_item_displayer.h"
#include "promo/more_apps_handler.h"
#include "promo/more_apps_page.h"

namespace content {

namespace {

namespace promo = Quorvex::SelfCrossPromo;
namespace more = Quorvex::MoreAppsPage;

constexpr float kEntryHeight = 120;  // canvas units per entry of the more-apps list
constexpr engine::Vector2 kListView{900, 420};

engine::PerRun<std::string>& MoreAppsUrlOverride() {
    static engine::PerRun<std::string> url;
    return url;
}

// The scene's own apps, shown until a downloaded list has an app with its icon.
const std::vector<more::ItemElement>& SceneApps() {
    static const std::vector<more::ItemElement> apps{
        {"animal", "Deer Valley Hunter", "com.halvane.deervalley"},
        {"gun", "Sniper Ridge 3D", "com.halvane.sniperridge"},
        {"animal", "Duck Marsh", "com.halvane.duckmarsh"},
    };
    return apps;
}

engine::RectTransform& TopAnchored(engine::Object& object, float y, engine::Vector2 size) {
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.5f, 1};
    rect.pivot = {0.5f, 1};
    rect.anchoredPosition = {0, y};
    rect.sizeDelta = size;
    return rect;
}

// One entry, placed below those already in `content`.
engine::Object& MakeEntry(engine::Object& content) {
    // Entries cleared in this frame are still children until its end.
    const auto index = static_cast<float>(std::ranges::count_if(
        content.children(),
        [](const engine::Object* entry) { return !entry->destroyRequested(); }));
    engine::Object& entry = content.scene().CreateObject("Entry", &content);
    TopAnchored(entry, -index * kEntryHeight, {kListView.x - 40, kEntryHeight - 12});
    entry.AddComponent<engine::Image>().color = {0.22f, 0.32f, 0.2f, 1};
    auto& view = entry.AddComponent<more::ItemView>();
    view.icon = AddImage(entry, "Icon", {{-360, 0}, {92, 92}}, {1, 1, 1, 1}).ref<engine::Image>();
    auto& name = AddLabel(entry, "AppName", "", {{-40, 0}, {500, 80}}, 34);
    name.alignment = engine::TextAlignment::MiddleLeft;
    view.appName = name.ref<engine::Text>();
    view.btn =
        AddButton(entry, "InstallApp", "GET", {{340, 0}, {140, 70}}, [] {}).ref<engine::Button>();
    // Fitted to the entries, so that scrolling stops at the last one.
    if (auto* rect = content.GetComponent<engine::RectTransform>()) {
        rect->sizeDelta.y = (index + 1) * kEntryHeight;
    }
    return entry;
}

// Moves the list by one entry; the list never leaves the view's top or its last entry's end.
void ScrollBy(const engine::Ref<engine::RectTransform>& content, float entries) {
    engine::RectTransform* rect = content.Get();
    if (!rect) return;
    const float longest = std::max(0.0f, rect->sizeDelta.y - kListView.y);
    rect->anchoredPosition.y =
        std::clamp(rect->anchoredPosition.y + entries * kEntryHeight, 0.0f, longest);
}

}  // namespace

void SetMoreAppsUrlOverride(std::string url) {
    MoreAppsUrlOverride() = std::move(url);
}

void AddCrossPromoController(engine::Runtime& runtime) {
    engine::Object& object = runtime.CreateObject("CrossPromoController");
    // Inactive until its scene data is in place, as a scene's objects are created after it is
    // built.
    object.SetActive(false);
    auto& controller = object.AddComponent<promo::CrossPromoController>();
    controller.logOn = true;
    const std::string builtInFile = LoadMenuTable().crossPromoBuiltIn;
    // A file of the assets folder itself, never a path out of it.
    if (builtInFile.find_first_of("/\\") != std::string::npos || builtInFile == "..") {
        engine::LogError(
            "SelfCrossPromo: the built-in descriptor must be a file name of the assets, not " +
            engine::OneLine(builtInFile, 120));
    } else if (!builtInFile.empty()) {
        // Read as any content table is; the controller checks it as it checks every descriptor.
        if (auto text = table::ReadText(builtInFile)) {
            controller.defaultJSON = std::move(text).value();
        } else {
            engine::LogError("SelfCrossPromo: the built-in descriptor: " + text.error());
        }
    }
    object.SetActive(true);
}

void AddCrossPromotion(engine::Scene& scene, engine::Object& canvas) {
    // The displayer sits on a holder that stays active while its panel is hidden and shown.
    engine::Object& holder = scene.CreateObject("CrossPromo", &canvas);
    auto& holderRect = holder.AddComponent<engine::RectTransform>();
    holderRect.anchorMin = {0, 0};
    holderRect.anchorMax = {1, 1};
    holderRect.sizeDelta = {0, 0};
    auto& displayer = holder.AddComponent<promo::CrossPromoItemDisplayer>();

    engine::Object& panel =
        AddPanel(holder, "PromoPanel", {{470, 20}, {300, 380}}, palette::kPanel);
    AddLabel(panel, "Heading", "TRY OUR GAMES", {{0, 160}, {280, 40}}, 24);
    displayer.image =
        AddImage(panel, "Icon", {{0, 60}, {140, 140}}, {1, 1, 1, 1}).ref<engine::Image>();
    displayer.title = AddLabel(panel, "Title", "", {{0, -32}, {280, 44}}, 28).ref<engine::Text>();
    displayer.playButton = AddButton(panel, "PromoPlay", "INSTALL", {{0, -92}, {200, 60}}, [] {
                           }).ref<engine::Button>();
    engine::Object& badge =
        AddPanel(panel, "GetOnGoogle", {{0, -140}, {220, 32}}, {0, 0, 0, 0.85f});
    AddLabel(badge, "Caption", "GET IT ON GOOGLE PLAY", {{0, 0}, {220, 32}}, 16);
    displayer.getOnGoogle = badge.ref();
    AddButton(panel, "DisableAds", "X", {{124, 164}, {40, 40}}, [] {
        if (auto* controller = promo::CrossPromoController::Existing()) controller->DisableAds();
    });
    panel.SetActive(false);
    displayer.mainPanel = panel.ref();
}

void AddMoreAppsPage(engine::Scene& scene, engine::Object& canvas, engine::Button& moreButton,
                     const std::string& listUrl) {
    engine::Object& page = AddFullPanel(canvas, "MoreAppsPage", palette::kBackdrop);
    AddLabel(page, "Title", "MORE GAMES", {{0, 290}, {800, 90}}, 64);
    engine::Object& view = AddPanel(page, "List", {{0, 10}, kListView}, palette::kPanel);
    engine::Object& content = view.scene().CreateObject("Content", &view);
    auto& contentRect = TopAnchored(content, 0, {kListView.x, 0});
    auto& scroll = view.AddComponent<engine::ScrollView>();
    scroll.content = contentRect.ref<engine::RectTransform>();
    scroll.horizontal = false;
    const auto contentRef = contentRect.ref<engine::RectTransform>();
    AddButton(page, "ScrollUp", "UP", {{530, 120}, {120, 80}},
              [contentRef] { ScrollBy(contentRef, -1); });
    AddButton(page, "ScrollDown", "DOWN", {{530, -100}, {120, 80}},
              [contentRef] { ScrollBy(contentRef, 1); });
    const auto pageRef = page.ref();
    AddButton(page, "MoreAppsBack", "BACK", {{0, -290}, {300, 80}}, [pageRef] {
        if (pageRef) pageRef->SetActive(false);
    });
    page.SetActive(false);
    moreButton.onClick().AddAuthoredListener([pageRef] {
        if (pageRef) pageRef->SetActive(true);
    });

    // Active from the start, unlike the page, so that the list is filled before it is opened.
    engine::Object& handlerObject = scene.CreateObject("MoreApps");
    auto& list = handlerObject.AddComponent<more::MoreAppsScrollController>();
    list._fitter = content.ref();
    list._itemTemplate = [](engine::Object& parent) -> engine::Object& {
        return MakeEntry(parent);
    };
    handlerObject.AddComponent<more::ItemLoader>().AndroidApps = SceneApps();
    auto& handler = handlerObject.AddComponent<more::MoreAppsHandler>();
    handler.logOn = true;
    handler._moreAppsBtn = moreButton.object().ref();
    const std::string& override = MoreAppsUrlOverride().get();
    handler.configFileUrl = override.empty() ? listUrl : override;
}

}  // namespace content
