// The "LuckyWheel" mini-game: loaded over the current screens when remote configuration swaps an
// extra interstitial for a mini-game. Eight coin prizes round the wheel, a spin button, the prize
// won, and a collect button that pays it and hands back.

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "content/scene_builders.h"
#include "content/ui_kit.h"
#include "game/lucky_wheel.h"

namespace content {
namespace {

constexpr std::array<int, 8> kPrizes = {10, 50, 20, 100, 30, 200, 40, 500};
constexpr float kRadius = 150;
// Over every screen, and under the full-screen ads.
constexpr int kSortOrder = 50;

}  // namespace

void BuildLuckyWheel(engine::Scene& scene) {
    engine::Object& canvas = AddCanvas(scene, "LuckyWheelCanvas", kSortOrder);
    engine::Object& panel = AddFullPanel(canvas, "LuckyWheelPanel", {0.05f, 0.08f, 0.06f, 0.92f});
    auto& wheel = panel.AddComponent<game::LuckyWheel>();
    AddLabel(panel, "Title", "LUCKY WHEEL", {{0, 225}, {700, 60}}, 48);
    for (std::size_t i = 0; i < kPrizes.size(); ++i) {
        const double angle = 2 * std::numbers::pi * static_cast<double>(i) / kPrizes.size();
        const engine::Vector2 at{static_cast<float>(kRadius * std::sin(angle)),
                                 static_cast<float>(kRadius * std::cos(angle)) - 10};
        engine::Image& segment = AddImage(panel, "Segment" + std::to_string(i), {at, {110, 64}},
                                          {0.85f, 0.55f, 0.16f, 1});
        AddLabel(segment.object(), "Prize", std::to_string(kPrizes[i]), {{0, 0}, {110, 64}}, 32);
        wheel.prizes.push_back(kPrizes[i]);
        wheel.segments.push_back(segment.ref<engine::Image>());
    }
    wheel.resultText =
        AddLabel(panel, "Result", "SPIN FOR COINS", {{0, -10}, {170, 80}}, 24).ref<engine::Text>();
    wheel.spinButton = AddButton(panel, "Spin", "SPIN", {{0, -255}, {300, 70}},
                                 Call(wheel, &game::LuckyWheel::Spin))
                           .object()
                           .ref();
    engine::Button& collect = AddButton(panel, "Collect", "COLLECT", {{0, -255}, {300, 70}},
                                        Call(wheel, &game::LuckyWheel::Collect));
    collect.object().SetActive(false);
    wheel.collectButton = collect.object().ref();
}

}  // namespace content
