#pragma once
// The gun screen: one gun on display at a time with its price and three statistic bars, arrows
// that cycle through the guns, a buy button for guns not owned and a next button for owned ones.
// The gun taken on is handed to the hunt in memory through CheckGun.
//
// Drivers: the guns are `Guns` in index order, each with a GunStates (its price); ownership is
// the stored "UnlockGun" + index. `counter` is the gun on display; arrownext steps it by one.

#include <vector>

#include "platform/engine.h"

namespace game {

class GunStates;

class GunSelection : public engine::Component {
  public:
    // Index of the gun taken into the hunt; lives in memory only (0 at start, also after a
    // restart of the app, which each run of the engine stands for), and survives scene loads.
    static engine::PerRun<int> CheckGun;

    std::vector<engine::Ref<engine::Object>> Guns;          // display objects, in gun index order
    engine::Ref<engine::Text> TotalScore;                   // coin balance
    engine::Ref<engine::Text> Gunprice;                     // price, or "PURCHASED"
    engine::Ref<engine::Object> buyButton;                  // shown for guns not owned
    engine::Ref<engine::Object> NextButton;                 // shown for owned guns
    engine::Ref<engine::Object> PurchasedPanel;             // after a purchase
    engine::Ref<engine::Object> Insufficientcoinspanel;     // after a refused purchase
    int counter = 0;                                        // gun on display; authored start
    engine::Ref<engine::Image> Damage, Accuracy, Firerate;  // statistic bars (fill amounts)
    engine::Ref<engine::AudioSource> Music, Sound;

    // Bound to the screen's buttons.
    void arrownext();
    void ArrowBack();
    void Buy();
    void Next();
    void Back();

  protected:
    void OnFirstFrame() override;

  private:
    void ShowGun();
    void RefreshGun();
    // The GunStates of the gun on display; null (reported) when `counter` names none.
    GunStates* CurrentGun();
    void ShowBalance();
};

}  // namespace game
