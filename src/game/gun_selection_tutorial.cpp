/*
 * Walks a first-time visitor through the gun screen in two steps, driven by one counter.
 * OnFirstFrame checks the stored flag, attaches the tap listeners and calls Advance, which raises
 * step and has PointAt open the overlay on that step's control. Advancing past the second step, or
 * skipping during either, sets step to kDone, after which Advance and Skip do nothing.
 */
#include "game/gun_selection_tutorial.h"

namespace game {

using Halvane::Tutorial::TutorialPointerType;

void GunSelectionTutorial::OnFirstFrame() {
    auto& store = runtime().preferences();
    // Returning here leaves step at 0, which also makes Skip a no-op, and no listener is attached.
    if (store.GetInt(kGunTutorialShownKey, 0) != 0 || !view) return;
    // Remembered as soon as it shows, so a player who leaves half-way is not shown it again; it
    // reaches the disk with the next save, as opening a screen writes nothing by itself.
    store.SetInt(kGunTutorialShownKey, 1);
    // A tap on the overlay's bubble, or on the control pointed at, moves the tutorial on; its
    // skip button ends it.
    const auto listen = [this](engine::Button* button, void (GunSelectionTutorial::*move)()) {
        if (button == nullptr) return;
        button->onClick().AddListener([self = ref<GunSelectionTutorial>(), move] {
            if (GunSelectionTutorial* live = self.Get()) (live->*move)();
        });
    };
    if (engine::RectTransform* bubble = view->descriptionPanel.Get()) {
        listen(bubble->object().GetComponent<engine::Button>(), &GunSelectionTutorial::Advance);
    }
    listen(view->skipTutorialButton.Get(), &GunSelectionTutorial::Skip);
    // Both buttons are listened to because step 1 may point at either one. The check on step keeps
    // a later tap on them from moving the exit step on.
    for (const auto& target : {buyButton, nextButton}) {
        if (engine::Object* object = target.Get()) {
            if (auto* button = object->GetComponent<engine::Button>()) {
                button->onClick().AddListener([self = ref<GunSelectionTutorial>()] {
                    GunSelectionTutorial* live = self.Get();
                    if (live != nullptr && live->step == 1) live->Advance();
                });
            }
        }
    }
    view->ToggleSkipTutorialButton(true);
    Advance();
}

void GunSelectionTutorial::Skip() {
    if (step == 0 || step >= kDone) return;
    step = kDone;
    if (Halvane::Tutorial::TutorialView* overlay = view.Get()) {
        overlay->Close();
        overlay->ToggleSkipTutorialButton(false);
    }
}

// A target that is null or has no RectTransform is passed over by calling Advance again. The
// recursion ends because Advance raises step before it points: with no usable control at all, step
// runs 1, 2, 3 and the overlay closes.
void GunSelectionTutorial::PointAt(engine::Object* target, TutorialPointerType type,
                                   const std::string& text) {
    auto* rect = target ? target->GetComponent<engine::RectTransform>() : nullptr;
    engine::Canvas* canvas = rect ? rect->rootCanvas() : nullptr;
    if (rect == nullptr) {
        engine::LogWarning("Tutorial: the gun screen has no control to point at; skipped");
        Advance();
        return;
    }
    if (!view->Open(canvas, rect, type, {0, 0}, text)) view->Close();
}

void GunSelectionTutorial::Advance() {
    Halvane::Tutorial::TutorialView* overlay = view.Get();
    if (overlay == nullptr || step >= kDone) return;
    ++step;
    if (step == 1) {
        engine::Object* buy = buyButton.Get();
        const bool buyShown = buy != nullptr && buy->activeInHierarchy();
        PointAt(buyShown ? buy : nextButton.Get(), TutorialPointerType::ShopBuy,
                buyShown ? "Buy a gun with your coins" : "Guns you own are taken with Next");
    } else if (step == 2) {
        PointAt(exitButton.Get(), TutorialPointerType::ShopExit, "Back takes you to the menu");
    } else {
        step = kDone;
        overlay->Close();
        overlay->ToggleSkipTutorialButton(false);
    }
}

}  // namespace game
