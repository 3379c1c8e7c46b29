#pragma once
// The loading bar on a loading panel: a fixed five-second bar that loads the next scene in the
// background and lets it take over once the bar is full. It does not follow the load's progress.

#include <memory>
#include <string>

#include "platform/engine.h"

namespace game {

class Loading : public engine::Component {
  public:
    std::string nextScene;                     // written by the caller just after showing
    engine::Ref<engine::Image> FillImage;      // the bar; its authored fill is the start
    engine::Ref<engine::Text> loadingpercent;  // percentage under the bar
    std::shared_ptr<engine::SceneLoad> async;  // the load in progress
    bool oneCall = true;                       // true until the load was released

    // Seconds a bar takes from empty to full.
    static constexpr double kFillSeconds = 5.0;
    static constexpr float kReleaseAt = 0.99f;

  protected:
    void OnFirstFrame() override;
    void OnFrame() override;
};

}  // namespace game
