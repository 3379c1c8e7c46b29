#pragma once
// One of the app's Android helper objects, as the device utilities hold it: looked up with the
// class's static getInstance(current activity) on first use and kept for the run. A lookup that
// fails is logged and made again at the next use; a null answer means the app has no such
// object, logged once and kept for the run, so its calls are skipped quietly; a handle of another
// bridge (a later run in the same process) is dropped and looked up again, so it is never handed to
// a bridge that did not make it.
//
// Main thread only, as the bridge is.

#include <functional>
#include <string>
#include <string_view>

#include "platform/android.h"
#include "platform/engine.h"

namespace Halvane {

class AndroidHelper {
  public:
    // `className`: the Java class; `logPrefix` starts every failure line ("Utilties: ").
    AndroidHelper(std::string className, std::string logPrefix);

    // The helper object, or a null handle when it can't be had (logged).
    android::Object Get();

    // Runs `call` on the helper object; a failure of the lookup or of the call is logged with
    // `what` and answers `fallback`.
    template <class R>
    R Call(std::string_view what, R fallback,
           const std::function<R(const android::Object&)>& call) {
        const android::Object helper = Get();
        if (helper.IsNull()) return fallback;
        try {
            return call(helper);
        } catch (const android::JavaException& error) {
            LogFailure(what, error);
            return fallback;
        }
    }
    // The same for a call with no result; answers whether it was made.
    bool Run(std::string_view what, const std::function<void(const android::Object&)>& call);

  private:
    void LogFailure(std::string_view what, const android::JavaException& error) const;

    std::string className_;
    std::string logPrefix_;
    engine::PerRun<android::Object> object_;
    engine::PerRun<const android::Bridge*> bridge_{nullptr};
    engine::PerRun<bool> absent_{false};  // getInstance answered null
};

}  // namespace Halvane
