/*
 * Puts an interstitial on both end panels and the doubling offer on the completion panel alone.
 */
#include "content/level_panel_ads.h"

#include "ads/show_interstitial.h"
#include "content/ui_kit.h"
#include "game/double_reward.h"
#include "platform/engine.h"

namespace content {

void AddLevelPanelAds(engine::Object& completePanel, engine::Object& failPanel,
                      engine::Text& totalScore) {
    for (engine::Object* panel : {&completePanel, &failPanel}) {
        panel->AddComponent<Halvane::Ads::ShowInterstitial>().useAtEnable = true;
    }
    // Made before its button, whose press is bound to this component.
    auto& offer = completePanel.AddComponent<game::DoubleReward>();
    offer.TotalScore = totalScore.ref<engine::Text>();
    engine::Button& button = AddButton(completePanel, "Double", "x2 AD", {{300, 70}, {150, 70}},
                                       Call(offer, &game::DoubleReward::Double));
    // Hidden as built; the offer is given the button's whole object, which is what gets switched
    // on or off.
    button.object().SetActive(false);
    offer.offerButton = button.object().ref();
}

}  // namespace content
