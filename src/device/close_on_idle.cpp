/*
 * Keeps a deadline in unscaled time, moves it forward at each input and quits once it has passed.
 * OnFrame does this while frames run; OnAppPause hands the remaining time to the Android side and
 * takes it back on resume.
 */
#include "device/close_on_idle.h"

#include <cmath>

#include "device/pref_listner.h"
#include "platform/touch_controls.h"

namespace Halvane {

double CloseOnIdle::Now() const {
    return runtime().time().UnscaledTimeNow();
}

void CloseOnIdle::OnCreated() {
    runtime().KeepAcrossLoads(object());
    inputsSeen_ = runtime().application().playerInputs();
    userInteracted();
}

void CloseOnIdle::userInteracted() {
    lastInteractionTime = static_cast<float>(Now() + idleCloseTime);
}

// A finger (or a key, a pad) on the controls now, or any input the host or the screens took
// since the last frame.
bool CloseOnIdle::PlayerIsTouching() {
    const unsigned long long inputs = runtime().application().playerInputs();
    const bool fresh = inputs != inputsSeen_;
    inputsSeen_ = inputs;
    return fresh || touch_controls::GetControls(runtime()).AnyHeld();
}

void CloseOnIdle::OnFrame() {
    // Input is taken in before the deadline is tested, so a touch in the very frame the time runs
    // out still keeps the app open.
    if (PlayerIsTouching()) userInteracted();
    if (lastInteractionTime < Now()) {
        engine::LogError("aaaInteracted_Bef close");
        runtime().application().Quit();
    }
}

std::int64_t CloseOnIdle::CloseDelayMilliseconds(double now) const {
    const double left = static_cast<double>(lastInteractionTime) - now;
    if (!(left > 0)) return 1000;
    // With 2.5 seconds left this gives 2000, and with 0.4 it rounds to 0, which the next line
    // raises to 1000.
    const std::int64_t delay = static_cast<std::int64_t>(std::nearbyint(left)) * 1000;
    return delay < 1 ? 1000 : delay;
}

void CloseOnIdle::OnAppPause(bool paused) {
    if (paused) {
        PrefListner::ReadyToClose(CloseDelayMilliseconds(Now()));
    } else {
        userInteracted();
        PrefListner::CancelToClose();
    }
}

}  // namespace Halvane
