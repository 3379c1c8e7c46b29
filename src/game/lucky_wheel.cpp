/*
 * Runs one spin of a prize wheel and pays what it lands on. Spin draws the winning index at once
 * and starts two countdowns; OnFrame then moves a highlight round until the time runs out, lights
 * the drawn segment and shows the collect button. Collect adds the prize to the stored balance,
 * restores the time scale and unloads the wheel's scene.
 */
#include "game/lucky_wheel.h"

#include <string>

#include "game/mainmenu.h"
#include "game/saved_progress.h"

namespace game {
namespace {

constexpr engine::Color kSegment{0.85f, 0.55f, 0.16f, 1};
constexpr engine::Color kLit{0.98f, 0.9f, 0.35f, 1};

}  // namespace

void LuckyWheel::Spin() {
    // The empty check also keeps the modulo in OnFrame from dividing by zero.
    if (spinning() || prize_ > 0 || prizes.empty()) return;
    target_ =
        static_cast<std::size_t>(runtime().random().Range(0, static_cast<int>(prizes.size())));
    spinLeft_ = kSpinSeconds;
    stepLeft_ = kStepSeconds;
    if (engine::Object* button = spinButton.Get()) button->SetActive(false);
    if (engine::Text* text = resultText.Get()) text->SetText("...");
}

void LuckyWheel::OnFrame() {
    if (!spinning()) return;
    // Unscaled: the game below is frozen while the wheel turns.
    const double delta = runtime().time().unscaledFrameDelta();
    spinLeft_ -= delta;
    stepLeft_ -= delta;
    // The overshoot is dropped, so steps fall on whole frames: at 60 frames a second, 0.08 s takes
    // five frames, about 0.083 s.
    if (stepLeft_ <= 0) {
        stepLeft_ = kStepSeconds;
        Highlight((at_ + 1) % prizes.size());
    }
    if (spinLeft_ > 0) return;
    spinLeft_ = 0;
    // The highlight jumps here from wherever the stepping left it, so the frame rate has no say in
    // the prize.
    Highlight(target_);
    prize_ = prizes[target_];
    if (engine::Text* text = resultText.Get()) {
        text->SetText("YOU WON " + std::to_string(prize_) + " COINS");
    }
    if (engine::Object* button = collectButton.Get()) button->SetActive(true);
}

void LuckyWheel::Highlight(std::size_t index) {
    at_ = index;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (engine::Image* image = segments[i].Get()) image->color = i == index ? kLit : kSegment;
    }
}

void LuckyWheel::Collect() {
    if (collected_ || prize_ <= 0) return;
    // Set before paying, so a second press pays nothing.
    collected_ = true;
    auto& store = runtime().preferences();
    progress::PayLevelReward(store, prize_);
    // The menu below shows the balance; it is read again only when the menu opens.
    if (const Mainmenu* menu = runtime().FindObjectOfType<Mainmenu>()) {
        if (engine::Text* label = menu->TotalScore.Get()) {
            label->SetText(std::to_string(store.GetInt(progress::kTotalScore)));
        }
    }
    engine::LogInfo("LuckyWheel: " + std::to_string(prize_) + " coins won");
    runtime().time().SetTimeScale(1);
    runtime().UnloadScene(object().scene());
}

}  // namespace game
