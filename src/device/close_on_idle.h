#pragma once
// Quits the app once the player has left it alone for 360 seconds of real time: no touch, click,
// key or pad input. In the background the Android side is asked to close the app when the rest
// of the idle time is up (PrefListner::ReadyToClose), and coming back cancels that and starts the
// idle time again. Quitting saves the progress, as every quit does. Kept across scene loads.

#include <cstdint>

#include "platform/engine.h"

namespace Halvane {

class CloseOnIdle : public engine::Component {
  public:
    static constexpr double idleCloseTime = 360.0;

    // The player did something: the idle time starts again.
    void userInteracted();

    // The delay handed to the Android side when the app goes to the background `now` seconds of
    // real time after start-up: the whole seconds left, to the nearest (halves to even), in
    // milliseconds; 1000 when less than a second is left or the moment has passed.
    std::int64_t CloseDelayMilliseconds(double now) const;

    // The moment (real time since start-up, in seconds) at which the app closes.
    float lastInteractionTime = 0;

  protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnAppPause(bool paused) override;

  private:
    double Now() const;
    bool PlayerIsTouching();

    unsigned long long inputsSeen_ = 0;
};

}  // namespace Halvane
