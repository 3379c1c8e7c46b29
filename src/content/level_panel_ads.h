#pragma once
// The ads of the level's end: an interstitial asked for when the completion or the failure panel
// opens (the controller's time gate decides whether one shows), and, on the completion panel,
// the offer to double the level's reward with a rewarded ad.

namespace engine {
class Object;
class Text;
}  // namespace engine

namespace content {

void AddLevelPanelAds(engine::Object& completePanel, engine::Object& failPanel,
                      engine::Text& totalScore);

}  // namespace content
