#pragma once
// Switches the generated decoration (world/run_time_gen_obj.h) on near the player and off far from
// him, a few objects at a time: every 0.9 s of game time it examines the next processOneFrame + 1
// markers of its list, going round the list. What is switched off is neither drawn, nor hit, nor
// visited by the frame's passes, so a level of thousands of objects costs what its neighbourhood
// costs. The list is collected when the manager is created, from the active markers of the loaded
// scenes; markers made later are not managed.

#include <vector>

#include "platform/engine.h"
#include "world/run_time_gen_obj.h"

namespace Halvane::Quality {

class ObjAppearanceManager : public engine::Component {
  public:
    // Game seconds between two checks.
    static constexpr double kCheckInterval = 0.9;

    float distanceFromPlayer = 50;  // metres: closer is shown, this far or farther hidden
    engine::Ref<engine::Object> player;
    int processOneFrame = 100;  // markers examined per check, less one
    std::vector<engine::Ref<RunTimeGenObj>> list;
    double prevCheckTime = 0;  // game time after which the next check runs
    int index = 0;             // next list position to examine

    // One check's examination, as the frame runs it once its time has come.
    void Examine();

  protected:
    void OnCreated() override;
    void OnFrame() override;

  private:
    int loopIndex = 0;
    float distance = 0;
};

}  // namespace Halvane::Quality
