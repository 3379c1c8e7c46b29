#pragma once
// Paces frames to a target rate on a clock that keeps running (the real one). Each frame is due
// one period after the previous one was due, not after it actually started, so that sleeping a
// little long or a slow frame now and then does not lower the rate on average; a frame that
// starts more than a period late moves the schedule on instead of rushing the next frames to
// catch up.

#include <algorithm>

namespace app {

class FramePacer {
  public:
    // Seconds to wait from `now` (seconds on the pacing clock) before the next frame starts, at
    // `rate` frames a second; 0 when it may start at once. Call once per frame.
    double Delay(double now, int rate) {
        const double period = 1.0 / std::max(rate, 1);
        if (!started_) {
            started_ = true;
            due_ = now;
            return 0;
        }
        due_ += period;
        if (now - due_ > period) due_ = now;
        return std::max(0.0, due_ - now);
    }

  private:
    bool started_ = false;
    double due_ = 0;  // when the frame being paced is due
};

}  // namespace app
