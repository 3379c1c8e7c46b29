/*
 * Offers a second payment of the level's score in return for a watched ad. OnFrame keeps the
 * button in step with the offer, Double requests the ad, and the ad's callback ends in OnResult,
 * which pays. The flags claimed_ and asking_ close the offer after a payment and during a request;
 * OnEnabled clears both.
 */
#include "game/double_reward.h"

#include <string>

#include "ads/ads_controller.h"
#include "game/game_manage.h"
#include "game/level_state.h"
#include "game/saved_progress.h"

namespace game {

void DoubleReward::OnEnabled() {
    claimed_ = false;
    asking_ = false;
}

void DoubleReward::OnFrame() {
    if (engine::Object* button = offerButton.Get()) {
        const bool offered =
            !claimed_ && !asking_ && Halvane::Ads::AdsController::Instance()->IsRewardReady(true);
        if (button->activeSelf() != offered) button->SetActive(offered);
    }
}

void DoubleReward::Double() {
    if (claimed_ || asking_) return;
    GameManage* hunt = GameManage::GamePlay.Get();
    const LevelState* level = hunt ? hunt->CurrentLevel() : nullptr;
    if (!level) return;
    const int reward = level->LevelScore;
    // Set before the request, so that a result delivered inside the call can clear it in OnResult
    // without being overwritten afterwards.
    asking_ = true;
    Halvane::Ads::AdsController::Instance()->ShowRewardAd(
        [self = ref<DoubleReward>(), reward](AdsResult result) {
            if (DoubleReward* offer = self.Get())
                offer->OnResult(reward, result == AdsResult::Finished);
        },
        true);
    // A gated request answers nothing: the offer stays for another try.
    if (!Halvane::Ads::AdsController::Instance()->WasDisplayingAd()) asking_ = false;
}

void DoubleReward::OnResult(int reward, bool finished) {
    asking_ = false;
    // Testing claimed_ again here keeps a second Finished result from paying twice.
    if (!finished || claimed_) return;
    claimed_ = true;
    auto& store = runtime().preferences();
    progress::PayLevelReward(store, reward);
    if (engine::Text* label = TotalScore.Get()) {
        label->SetText(std::to_string(store.GetInt(progress::kTotalScore)));
    }
    engine::LogInfo("The level's reward was doubled: " + std::to_string(reward) + " coins more");
}

}  // namespace game
