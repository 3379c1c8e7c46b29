#include "game/gun_selection_tutorial.h"

namespace game {

using Halvane::Tutorial::TutorialPointerType;

void GunSelectionTutorial::OnFirstFrame() {
    auto& store = runtime().preferences();
    if (store.GetInt(kGunTutorialShownKey, 0) != 0 || !view) return;
    // Remembered as soon as it shows, so a player who leaves half-way is not shown it again; it
    // reaches the disk with the next save, as opening a screen writes nothing by itself.
    store.SetInt(kGunTutorialShownKey, 1);
    // A tap on the overlay's bubble, or on the control pointed at, moves the tutorial on.
    for (engine::Button* bubble :
         view->object().GetComponentsInChildren<engine::Button>(engine::Inactive::Include)) {
        bubble->onClick().AddListener([self = ref<GunSelectionTutorial>()] {
            if (GunSelectionTutorial* live = self.Get()) live->Advance();
        });
    }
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
    Advance();
}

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
    if (overlay == nullptr) return;
    ++step;
    if (step == 1) {
        engine::Object* buy = buyButton.Get();
        const bool buyShown = buy != nullptr && buy->activeInHierarchy();
        PointAt(buyShown ? buy : nextButton.Get(), TutorialPointerType::ShopBuy,
                buyShown ? "Buy a gun with your coins" : "Guns you own are taken with Next");
    } else if (step == 2) {
        PointAt(exitButton.Get(), TutorialPointerType::ShopExit, "Back takes you to the menu");
    } else {
        overlay->Close();
    }
}

}  // namespace game
