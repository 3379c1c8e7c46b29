#pragma once
// The completion panel's offer to double the level's reward by watching a rewarded ad. The
// reward is paid again only when the ad reports Finished (the user earned it), once per panel
// opening; a skipped, failed or unanswered ad pays nothing and leaves the offer for another try.
// The offer's button is shown only while a rewarded ad is ready.

#include "platform/engine.h"

namespace game {

class DoubleReward : public engine::Component {
  public:
    engine::Ref<engine::Object> offerButton;  // scene data: hidden once claimed or when no ad
    engine::Ref<engine::Text> TotalScore;     // scene data: the balance label to bring up to date

    // Bound to the offer's button.
    void Double();
    bool claimed() const { return claimed_; }

  protected:
    void OnEnabled() override;
    void OnFrame() override;

  private:
    void OnResult(int reward, bool finished);

    bool claimed_ = false;
    bool asking_ = false;
};

}  // namespace game
