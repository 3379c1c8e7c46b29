#include "content/screen_parts.h"

#include "ads/banner_components.h"
#include "ads/react_banner.h"
#include "analytics/analytics_manager.h"
#include "analytics/engine_analytics_adapter.h"
#include "analytics/facebook_analytics_adapter.h"
#include "analytics/firebase_analytics_adapter.h"
#include "content/ui_kit.h"
#include "world/memory_advisor_dialog.h"

namespace content {

engine::AudioSource& AddAudio(engine::Scene& scene, const std::string& name,
                              const std::string& clip, float volume, Playback playback) {
    // One choice sets both flags: Looped repeats and starts by itself, OnDemand does neither.
    const bool looped = playback == Playback::Looped;
    auto& source = scene.CreateObject(name).AddComponent<engine::AudioSource>();
    source.clip = clip;
    source.SetVolume(volume);
    source.loop = looped;
    source.playOnEnable = looped;
    return source;
}

engine::Ref<engine::Text> AddCoinLabel(engine::Object& parent) {
    AddImage(parent, "Coin", {{470, 310}, {48, 48}}, {0.95f, 0.78f, 0.2f, 1}, "coin");
    // Only the text is returned, since the balance changes and the icon doesn't.
    return AddLabel(parent, "TotalScore", "0", {{570, 310}, {160, 60}}, 40).ref<engine::Text>();
}

void AddAnalyticsManager(engine::Scene& scene) {
    engine::Object& manager = scene.CreateObject("AnalyticsManager");
    // The adapters go on the same object ahead of the manager, so they are in place when it is
    // added.
    manager.AddComponent<Halvane::Analytics::Adapter::FirebaseAnalyticsAdapter>();
    manager.AddComponent<Halvane::Analytics::Adapter::FacebookAnalyticsAdapter>();
    manager.AddComponent<Halvane::Analytics::Adapter::EngineAnalyticsAdapter>();
    manager.AddComponent<Halvane::Analytics::AnalyticsManager>();
}

void AddBannerBacking(engine::Object& canvas) {
    engine::Object& strip = canvas.scene().CreateObject("BannerBacking", &canvas);
    auto& rect = strip.AddComponent<engine::RectTransform>();
    // Along the top edge, its bottom edge placed by the controller at the banner's height.
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 0};
    rect.sizeDelta = {0, 0};
    auto& image = strip.AddComponent<engine::Image>();
    image.color = palette::kBannerBacking;
    image.raycastTarget = false;
    // On the canvas, not on the strip: the controller turns the strip off while ads are off,
    // and a component on it would then give up its place for good.
    canvas.AddComponent<Halvane::Ads::BannerPanel>().rectTransform =
        rect.ref<engine::RectTransform>();
}

void AddLowMemoryDialog(engine::Scene& scene) {
    // Above every canvas of the screens, the hunt's panels included.
    constexpr int kAboveTheScreens = 10;
    engine::Object& canvas = AddCanvas(scene, "LowMemoryCanvas", kAboveTheScreens);
    auto& dialog = canvas.AddComponent<Halvane::Quality::MemoryAdvisorDialog>();
    engine::Object& panel = AddFullPanel(canvas, "LowMemoryPanel", {0, 0, 0, 0.7f});
    // Opaque, so that the screen's buttons do not show through the message.
    engine::Color card = palette::kPanel;
    card.a = 1;
    AddPanel(panel, "Card", {{0, 0}, {900, 420}}, card);
    AddLabel(panel, "Title", "LOW MEMORY", {{0, 140}, {840, 80}}, 56);
    AddLabel(panel, "Message", "Your device is running out of memory.", {{0, 55}, {840, 50}}, 30);
    AddLabel(panel, "Message2", "The game closes now, and your progress is kept.",
             {{0, 5}, {840, 50}}, 30);
    AddButton(panel, "OnOkBtnClicked", "OK", {{0, -120}, {300, 90}},
              Call(dialog, &Halvane::Quality::MemoryAdvisorDialog::OnOkBtnClicked));
    // The game closes from here, so the rectangle is not brought back when the card goes.
    panel.AddComponent<Halvane::Ads::ReactBannerHide>().showReactOnClose = false;
    panel.SetActive(false);
    dialog.panel = panel.ref();
}

}  // namespace content
