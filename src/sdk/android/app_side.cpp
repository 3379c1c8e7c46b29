#include "sdk/android/app_side.h"

#include <utility>

#include "engine/log.h"

namespace desktop_android {

std::string AppSide::ShowToast(const std::string& text) {
    const std::string shown = engine::OneLine(text, kMostToastBytes);
    toasts_.push_back(shown);
    if (shown.empty()) {
        engine::LogWarning("Toast: an empty text, not shown");
        return shown;
    }
    engine::LogInfo("Toast: " + shown);
    ToastShown();  // the one whose time is up goes before the count below
    if (queue_.empty()) shownSince_ = Now();
    queue_.push_back(shown);
    if (queue_.size() > kMostQueuedToasts) queue_.erase(queue_.begin() + 1);
    return shown;
}

std::string AppSide::ToastShown() {
    const double now = Now();
    while (!queue_.empty() && now >= shownSince_ + kToastSeconds) {
        // The next one gets its full time from now, also after a loop that did not ask.
        queue_.erase(queue_.begin());
        shownSince_ = now;
    }
    return queue_.empty() ? std::string() : queue_.front();
}

bool AppSide::OpenLink(const std::string& address) {
    links_.push_back(address);
    if (!opener_) {
        engine::LogInfo("Store link: " + engine::OneLine(address));
        return true;
    }
    return opener_(address);
}

void AppSide::Record(std::string call) {
    engine::LogInfo("AppInitializer: " + engine::OneLine(call));
    calls_.push_back(std::move(call));
}

}  // namespace desktop_android
