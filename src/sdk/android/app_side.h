#pragma once
// What the app's own Android helper classes did on the desktop, where a phone would show or do it:
// the toasts on screen, the store links handed over, and every call the app's initializer class
// took (the scene reports, the watchdog, the delayed close), for the desktop to draw and for
// tests to read. Each is also logged, so a headless run shows them in its log.
//
// Main thread only, as the Java side is.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/clock.h"

namespace desktop_android {

// How long a toast stays on the screen, in seconds of the run's clock: Android's long toast.
inline constexpr double kToastSeconds = 3.5;
// A longer toast text is cut there (on a UTF-8 boundary), as a toast shows two lines at most.
inline constexpr std::size_t kMostToastBytes = 200;
// At most this many toasts wait their turn; older ones are dropped, as Android drops a backlog.
inline constexpr std::size_t kMostQueuedToasts = 5;

class AppSide {
  public:
    // `clock`: the run's, outliving this; null reads it as 0 s.
    explicit AppSide(const engine::Clock* clock) : clock_(clock) {}

    // The toast, queued behind the one showing; an empty text shows nothing, as Android shows
    // an empty bubble no one can read. Returns the text as shown.
    std::string ShowToast(const std::string& text);
    // The toast on the screen now, or "" when none.
    std::string ToastShown();

    // Where store links go: the application's opener, set by the wiring once it is made; it
    // answers whether the address was opened. Without one a link is only logged.
    using LinkOpener = std::function<bool(const std::string&)>;
    void SetLinkOpener(LinkOpener opener) { opener_ = std::move(opener); }
    bool OpenLink(const std::string& address);

    // "CurrentLoadedScene(GunSelection, -2, -2)", "SetHandler()", "updateWaitTime(2000)",
    // "ReadyToClose(100000)", "CancelToClose()", in the order made.
    void Record(std::string call);
    const std::vector<std::string>& calls() const { return calls_; }
    // The toasts asked for and the links opened, in order, as the log shows them.
    const std::vector<std::string>& toasts() const { return toasts_; }
    const std::vector<std::string>& links() const { return links_; }

  private:
    double Now() const { return clock_ ? clock_->Now() : 0.0; }

    const engine::Clock* clock_;
    LinkOpener opener_;
    std::vector<std::string> queue_;  // the toast showing first
    double shownSince_ = 0;
    std::vector<std::string> calls_, toasts_, links_;
};

}  // namespace desktop_android
