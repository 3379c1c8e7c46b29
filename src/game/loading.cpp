/*
 * Starts the next scene's load on the first frame with activation held back, then advances the bar
 * by elapsed time alone until it reaches the release mark and lets the scene take over.
 */
#include "game/loading.h"

namespace game {

void Loading::OnFirstFrame() {
    // Leaving a paused or frozen hunt through the panel runs at normal speed.
    runtime().time().SetTimeScale(1);
    async = runtime().LoadSceneAsync(nextScene);
    if (async) async->SetAllowActivation(false);
    oneCall = true;
}

void Loading::OnFrame() {
    engine::Image* fill = FillImage.Get();
    if (!fill) return;
    fill->SetFillAmount(
        static_cast<float>(fill->fillAmount() + runtime().time().frameDelta() / kFillSeconds));
    if (auto* label = loadingpercent.Get())
        label->SetText(engine::FormatPercent(fill->fillAmount()));
    // From an empty bar, 0.99 is reached after about 4.95 seconds; oneCall keeps later frames from
    // releasing again.
    if (fill->fillAmount() >= kReleaseAt && oneCall) {
        fill->SetFillAmount(1);
        if (auto* label = loadingpercent.Get()) label->SetText("Done!");
        if (async) async->SetAllowActivation(true);
        oneCall = false;
    }
}

}  // namespace game
