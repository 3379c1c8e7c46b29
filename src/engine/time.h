#pragma once
// The engine's clocks, as components read them. Sampled once at the start of each frame, except
// UnscaledTimeNow(), which reads the clock live.

#include "engine/clock.h"

namespace engine {

class Time {
  public:
    explicit Time(const Clock& clock) : clock_(clock), start_(clock.Now()) {}

    // Scaled seconds since start, sampled at the start of the frame (inside a physics step: the
    // step's time).
    double time() const { return time_; }
    // Scaled duration of the last frame, capped by maxFrameDelta(); 0 at time scale 0; inside a
    // physics step it equals the step.
    double frameDelta() const { return frameDelta_; }
    // Unscaled seconds since start, sampled at the start of the frame.
    double unscaledTime() const { return unscaledTime_; }
    // Unscaled duration of the last frame, not capped.
    double unscaledFrameDelta() const { return unscaledFrameDelta_; }
    // A low-pass filtered frame delta: equals frameDelta() at a steady frame rate.
    double smoothedFrameDelta() const { return smoothedFrameDelta_; }
    // Unscaled seconds since start, read now (changes within a frame): the same clock as
    // unscaledTime(), live.
    double UnscaledTimeNow() const { return clock_.Now() - start_; }

    // 1 = real time, 0 = frozen. Negative values are ignored; a change applies from the next frame.
    double timeScale() const { return timeScale_; }
    void SetTimeScale(double scale) {
        if (scale >= 0) timeScale_ = scale;
    }

    // Frames per second the host paces to; -1 = the platform's default (30 on phones).
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int rate) { targetFrameRate_ = rate; }
    // The frame rate that -1 stands for.
    static constexpr int kDefaultFrameRate = 30;
    int EffectiveFrameRate() const {
        return targetFrameRate_ > 0 ? targetFrameRate_ : kDefaultFrameRate;
    }

    // Frames started so far; 1 during the first frame.
    long long frameCount() const { return frameCount_; }

    static constexpr double kPhysicsStep = 0.02;
    static constexpr double kMaxFrameDelta = 1.0 / 3.0;
    double maxFrameDelta() const { return kMaxFrameDelta; }

  private:
    friend class Runtime;

    const Clock& clock_;
    double start_;
    double time_ = 0;
    double frameDelta_ = 0;
    double unscaledTime_ = 0;
    double unscaledFrameDelta_ = 0;
    double smoothedFrameDelta_ = 0;
    double timeScale_ = 1;
    double physicsTime_ = 0;  // game time up to which physics steps have run
    int targetFrameRate_ = -1;
    long long frameCount_ = 0;
};

}  // namespace engine
