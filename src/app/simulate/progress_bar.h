#pragma once
// The progress bar of `hunt simulate` on standard error: sessions done of all, and the wall
// time so far, redrawn in place at most ten times a second, from the first second of the run on
// (a shorter run shows none). Safe to call from the workers at once.

#include <chrono>
#include <mutex>

namespace simulate {

class ProgressBar {
  public:
    ProgressBar(int total, bool enabled);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void SessionDone();

  private:
    void Draw(std::chrono::steady_clock::time_point now);

    std::mutex mutex_;
    const int total_;
    const bool enabled_;
    int done_ = 0;
    bool shown_ = false;
    const std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point drawn_;
};

}  // namespace simulate
