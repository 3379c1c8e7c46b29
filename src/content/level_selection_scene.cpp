// The level screen: a grid of level buttons from assets/levels.json, each showing its number and
// goal and locked under an overlay until the screen opens it; the coin balance, back, and the
// loading panel that takes the chosen level to the hunt.

#include <algorithm>
#include <string>

#include "ads/banner_components.h"
#include "ads/react_banner.h"
#include "content/assets.h"
#include "content/edge_pins.h"
#include "content/loading_panel.h"
#include "content/scene_builders.h"
#include "content/screen_parts.h"
#include "content/ui_kit.h"
#include "game/level_selection.h"
#include "game/scene_flow.h"

namespace content {

namespace {

constexpr int kColumns = 5;
constexpr float kGridTop = 190, kGridHeight = 420;
constexpr float kCell = 170;  // a row of level buttons
constexpr engine::Color kLocked{0, 0, 0, 0.65f};

// Children in the order the screen relies on: caption, goal, then the lock overlay (child 2).
engine::Object& AddLevelButton(engine::Object& panel, game::LevelSelection& screen, int index,
                               const LevelEntry& level, Place place) {
    auto& button = AddButton(panel, "LevelSelect", std::to_string(index + 1), place,
                             Call(screen, &game::LevelSelection::LevelSelect, index));
    engine::Object& object = button.object();
    object.SetName("Level" + std::to_string(index));
    if (auto* caption = object.FindChild("Caption")) {
        caption->GetComponent<engine::RectTransform>()->anchoredPosition = {0, 15};
        auto* text = caption->GetComponent<engine::Text>();
        text->fontSize = 48;
        text->alignment = engine::TextAlignment::MiddleCenter;
    }
    AddLabel(object, "Goal", level.instruction, {{0, -place.size.y / 2 + 22}, {place.size.x, 30}},
             20)
        .alignment = engine::TextAlignment::MiddleCenter;
    AddImage(object, "Lock", {{0, 0}, place.size}, kLocked, "lock");
    // Locked as authored: the screen opens the range the saved progress allows.
    button.SetEnabled(false);
    return object;
}

}  // namespace

void BuildLevelSelection(engine::Scene& scene) {
    AddAnalyticsManager(scene);
    AddLowMemoryDialog(scene);
    const auto levels = LoadLevelTable();
    const MenuTable audio = LoadMenuTable();

    engine::Object& canvas = AddCanvas(scene, "Canvas");
    AddFullPanel(canvas, "Backdrop", palette::kBackdrop);
    AddBannerBacking(canvas);
    auto& screen = canvas.AddComponent<game::LevelSelection>();
    screen.Music = AddAudio(scene, "Music", audio.musicClip, audio.musicVolume, Playback::Looped)
                       .ref<engine::AudioSource>();
    screen.Sound = AddAudio(scene, "Sound", audio.soundClip, audio.soundVolume, Playback::OnDemand)
                       .ref<engine::AudioSource>();
    screen.TotalScore = AddCoinLabel(canvas);

    canvas.AddComponent<Halvane::Ads::ShowBanner>();
    engine::Object& panel = AddFullPanel(canvas, "LevelSelectionPanel", {0, 0, 0, 0});
    panel.AddComponent<Halvane::Ads::BannerSpaceObject>();
    auto& title = AddLabel(panel, "Title", "CHOOSE A LEVEL", {{-100, 300}, {760, 80}}, 56);
    title.alignment = engine::TextAlignment::MiddleCenter;
    PinToTop(title.object());
    const int count = static_cast<int>(levels.size());
    const int rows = (count + kColumns - 1) / kColumns;
    // The grid's view: two rows fit in it; a longer table scrolls, and the screen centres the
    // level to play next.
    engine::Object& view = AddPanel(
        panel, "LevelGrid", {{0, kGridTop - kGridHeight / 2}, {1100, kGridHeight}}, {0, 0, 0, 0});
    auto& scroll = view.AddComponent<engine::ScrollView>();
    scroll.horizontal = false;
    engine::Object& grid = scene.CreateObject("LevelGridContent", &view);
    auto& gridRect = grid.AddComponent<engine::RectTransform>();
    gridRect.anchorMin = {0, 1};
    gridRect.anchorMax = {1, 1};
    gridRect.pivot = {0.5f, 1};
    gridRect.sizeDelta = {0, kCell * static_cast<float>(rows)};
    scroll.content = gridRect.ref<engine::RectTransform>();
    screen.LevelScroll = scroll.ref<engine::ScrollView>();
    for (int i = 0; i < count; ++i) {
        const float x = -440.0f + 220.0f * static_cast<float>(i % kColumns);
        const float y = -kCell * (static_cast<float>(i / kColumns) + 0.5f);
        auto& level = AddLevelButton(grid, screen, i, levels[static_cast<std::size_t>(i)],
                                     {{x, y}, {180, kCell - 30}});
        auto* rect = level.GetComponent<engine::RectTransform>();
        rect->anchorMin = rect->anchorMax = {0.5f, 1};
        screen.Levels.push_back(level.ref());
    }
    PinToBottom(AddButton(panel, "Back", "BACK", {{-470, -300}, {240, 80}},
                          Call(screen, &game::LevelSelection::Back))
                    .object());
    screen.LevelSelectionPanel = panel.ref();
    engine::Object& loading =
        AddLoadingPanel(canvas, game::kGamePlayScene, PanelShown::Hidden).object();
    // The rectangle banner over the five seconds of loading, at the top so that the bar shows
    // beneath it; the hunt that follows has no top banner, so none is asked for when it closes.
    // On an object of its own: the component hides its object while ads are off, which must not
    // take the loading panel with it.
    engine::Object& holder = loading.scene().CreateObject("RectangleBanner", &loading);
    holder.AddComponent<engine::RectTransform>();
    auto& rectangle = holder.AddComponent<Halvane::Ads::ReactBanner>();
    rectangle.bannerPosition = Halvane::Ads::AdNetworks::BannerAnchor::Top;
    rectangle.showBannerOnClose = false;
    screen.LoadingPanel = loading.ref();
}

}  // namespace content
