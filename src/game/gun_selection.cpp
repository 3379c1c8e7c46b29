/*
 * Cycles through the guns by index and sells or hands over the one on display. Each arrow changes
 * counter, after which ShowGun swaps the model and RefreshGun rebuilds price, bars and buttons
 * from the gun's GunStates and the stored ownership. Buy updates only the parts a purchase
 * changes, and Next copies counter to CheckGun before leaving the screen.
 */
#include "game/gun_selection.h"

#include <string>

#include "analytics/analytics_manager.h"
#include "game/gun_states.h"
#include "game/saved_progress.h"
#include "game/scene_flow.h"

namespace game {

namespace {

constexpr const char* kPurchased = "PURCHASED";

void Show(const engine::Ref<engine::Object>& object, bool shown) {
    if (auto* target = object.Get()) target->SetActive(shown);
}
void SetLabel(const engine::Ref<engine::Text>& label, std::string text) {
    if (auto* target = label.Get()) target->SetText(std::move(text));
}
void SetFill(const engine::Ref<engine::Image>& bar, float amount) {
    if (auto* target = bar.Get()) target->SetFillAmount(amount);
}
void SendEvent(const std::string& name) {
    Halvane::Analytics::AnalyticsManager::Instance()->SendEvent(name);
}

}  // namespace

engine::PerRun<int> GunSelection::CheckGun{0};

void GunSelection::OnFirstFrame() {
    auto& store = runtime().preferences();
    // Before anything is shown, so that gun 0 always reads as owned.
    progress::OwnFirstGun(store);
    ShowGun();
    RefreshGun();
    ShowBalance();
    progress::ApplyAudioSettings(store, Music.Get(), Sound.Get(), progress::kMenuMusicFactor);
    SendEvent("Gun Selection");
}

// With four guns, 2 steps to 3 and 3 wraps to 0. With none, last is -1 and counter becomes 0,
// which the range checks in ShowGun and CurrentGun reject.
void GunSelection::arrownext() {
    const int last = static_cast<int>(Guns.size()) - 1;
    // `>=` rather than `==`, so that an authored counter past the end also comes round to 0.
    counter = counter >= last ? 0 : counter + 1;
    ShowGun();
    RefreshGun();
}

// With four guns, 3 steps to 2, 0 wraps to 3, and an authored 7 also lands on 3. With none,
// counter becomes -1, again outside the checked range.
void GunSelection::ArrowBack() {
    const int last = static_cast<int>(Guns.size()) - 1;
    counter = counter <= 0 || counter > last ? last : counter - 1;
    ShowGun();
    RefreshGun();
}

void GunSelection::Buy() {
    GunStates* gun = CurrentGun();
    if (!gun) return;
    auto& store = runtime().preferences();
    // One step for the balance check, the payment and the ownership, in that order; a refusal
    // changes nothing.
    if (!progress::BuyGun(store, counter, gun->Gunprice)) {
        Show(Insufficientcoinspanel, true);
        return;
    }
    ShowBalance();
    Show(buyButton, false);
    Show(NextButton, true);
    Show(PurchasedPanel, true);
    SetLabel(Gunprice, kPurchased);
    // The digit 1 is appended to the index, not added: gun 3 sends "Gun 31 Unlock".
    SendEvent("Gun " + std::to_string(counter) + "1 Unlock");
}

// Does not test ownership itself; it relies on RefreshGun and Buy showing NextButton only for an
// owned gun.
void GunSelection::Next() {
    CheckGun = counter;
    LoadSceneNow(kLevelSelectionScene);
}

void GunSelection::Back() {
    LoadSceneNow(kMainMenuScene);
}

// Hides every gun before showing one, so the result does not depend on which were active before.
void GunSelection::ShowGun() {
    for (const auto& gun : Guns) Show(gun, false);
    if (counter >= 0 && counter < static_cast<int>(Guns.size())) Show(Guns[counter], true);
}

// Sets the buttons for a gun not owned first and lets the ownership test below override them. If
// CurrentGun returns null the buy button stays visible, but Buy stops on the same null.
void GunSelection::RefreshGun() {
    Show(buyButton, true);
    Show(NextButton, false);
    GunStates* gun = CurrentGun();
    if (!gun) return;
    SetLabel(Gunprice, " GUN PRICE = " + std::to_string(gun->Gunprice));
    SetFill(Damage, gun->Damage);
    SetFill(Accuracy, gun->Accuracy);
    SetFill(Firerate, gun->Firerate);
    // Must follow the price label above, since it replaces that text for an owned gun.
    if (progress::IsGunOwned(runtime().preferences(), counter)) {
        Show(buyButton, false);
        Show(NextButton, true);
        SetLabel(Gunprice, kPurchased);
    }
}

GunStates* GunSelection::CurrentGun() {
    if (counter < 0 || counter >= static_cast<int>(Guns.size())) {
        engine::LogError("The gun screen has no gun " + std::to_string(counter));
        return nullptr;
    }
    engine::Object* gun = Guns[counter].Get();
    GunStates* states = gun ? gun->GetComponent<GunStates>() : nullptr;
    if (!states) engine::LogError("Gun " + std::to_string(counter) + " has no GunStates");
    return states;
}

// Reads the store afresh, so it has to be called after anything that changes the balance.
void GunSelection::ShowBalance() {
    SetLabel(TotalScore, std::to_string(runtime().preferences().GetInt(progress::kTotalScore)));
}

}  // namespace game
