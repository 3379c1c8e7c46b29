/*
 * Builds the loading panel and puts a game::Loading component on it, handing over the next scene's
 * name and references to the bar and percentage it drives.
 */
#include "content/loading_panel.h"

#include "content/ui_kit.h"

namespace content {

game::Loading& AddLoadingPanel(engine::Object& canvas, const std::string& nextScene,
                               PanelShown shown) {
    engine::Object& panel = AddFullPanel(canvas, "LoadingPanel", palette::kBackdrop);
    AddLabel(panel, "Title", "HUNT", {{0, 140}, {800, 120}}, 96);
    AddImage(panel, "BarBack", {{0, -120}, {820, 44}}, palette::kBarBack);
    auto& fill = AddImage(panel, "Fill", {{0, -120}, {800, 30}}, palette::kBarFill, "bar");
    fill.type = engine::ImageType::Filled;
    // The bar starts empty, to agree with the "0%" label.
    fill.SetFillAmount(0);
    auto& percent = AddLabel(panel, "Percent", "0%", {{0, -180}, {400, 50}}, 30);
    auto& loading = panel.AddComponent<game::Loading>();
    loading.nextScene = nextScene;
    loading.FillImage = fill.ref<engine::Image>();
    loading.loadingpercent = percent.ref<engine::Text>();
    // Set last, when the component already has its scene name and references.
    panel.SetActive(shown == PanelShown::Shown);
    return loading;
}

}  // namespace content
