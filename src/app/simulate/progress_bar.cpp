/*
 * Counts finished sessions under a mutex and redraws one line on standard error, ending it with a
 * newline on destruction if anything was drawn.
 */
#include "app/simulate/progress_bar.h"

#include <cstdio>
#include <string>

namespace simulate {

ProgressBar::ProgressBar(int total, bool enabled)
    : total_(total), enabled_(enabled), start_(std::chrono::steady_clock::now()) {}

ProgressBar::~ProgressBar() {
    std::lock_guard lock(mutex_);
    if (!shown_) return;
    Draw(std::chrono::steady_clock::now());
    std::fputc('\n', stderr);
}

void ProgressBar::SessionDone() {
    std::lock_guard lock(mutex_);
    ++done_;
    if (!enabled_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - start_ < std::chrono::seconds(1)) return;
    // The last session skips the 100 ms limit, so the full count gets drawn.
    if (shown_ && now - drawn_ < std::chrono::milliseconds(100) && done_ < total_) return;
    Draw(now);
}

// Must be called with mutex_ held; it doesn't lock, as both callers already do.
void ProgressBar::Draw(std::chrono::steady_clock::time_point now) {
    constexpr int kWidth = 40;
    // 3 of 10 sessions fill 3 * 40 / 10 = 12 places. A total of 0 shows a full bar and avoids
    // dividing by zero.
    const int filled = total_ > 0 ? done_ * kWidth / total_ : kWidth;
    const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                            std::string(static_cast<std::size_t>(kWidth - filled), '.');
    const double seconds = std::chrono::duration<double>(now - start_).count();
    std::fprintf(stderr, "\r[%s] %d/%d sessions, %.0f s", bar.c_str(), done_, total_, seconds);
    std::fflush(stderr);
    shown_ = true;
    drawn_ = now;
}

}  // namespace simulate
