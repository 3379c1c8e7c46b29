#pragma once
// The outcome handed to every ad result callback, and the callback itself. Numbered as the
// controller and its callers compare them.

#include <cstdint>
#include <functional>

enum class AdsResult : std::int32_t {
    Failed = 0,   // nothing was shown (not loaded, or the load failed while a display waited)
    Skipped = 1,  // the ad was not completed (an app-open ad began or failed, a banner page closed)
    Finished = 2,  // the ad ran to its end (closed, reward earned, a banner's page opened)
};

// Takes the outcome; an empty callback means that nobody listens.
using AdsResultCallback = std::function<void(AdsResult)>;

// Calls `callback` with `result` when there is one.
inline void ReportAdsResult(const AdsResultCallback& callback, AdsResult result) {
    if (callback) callback(result);
}
