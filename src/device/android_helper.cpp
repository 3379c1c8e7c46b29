/*
 * Looks up one Java object through its static getInstance and keeps the handle, so that Call and
 * Run can forward to it. Both go through Get first, which decides between the kept handle, a known
 * absence and a new lookup.
 */
#include "device/android_helper.h"

#include <utility>

namespace Halvane {

AndroidHelper::AndroidHelper(std::string className, std::string logPrefix)
    : className_(std::move(className)), logPrefix_(std::move(logPrefix)) {}

android::Object AndroidHelper::Get() {
    const android::Bridge* installed = android::Installed();
    // This comes before the cached answers are read: both the handle and the absence belong to the
    // bridge that gave them.
    if (bridge_.get() != installed) {
        object_ = android::Object();
        bridge_ = installed;
        absent_ = false;
    }
    if (!object_.get().IsNull() || absent_.get()) return object_.get();
    try {
        object_ = android::CallStatic<android::Object>(className_, "getInstance",
                                                       android::CurrentActivity());
        if (object_.get().IsNull()) {
            absent_ = true;
            engine::LogError(logPrefix_ + className_ + " gave no instance; its calls are skipped");
        }
    } catch (const android::JavaException& error) {
        // absent_ stays false here, so a thrown lookup is tried again at the next call, unlike a
        // null answer.
        LogFailure("getInstance", error);
    }
    return object_.get();
}

bool AndroidHelper::Run(std::string_view what,
                        const std::function<void(const android::Object&)>& call) {
    return Call<bool>(what, false, [&](const android::Object& helper) {
        call(helper);
        return true;
    });
}

void AndroidHelper::LogFailure(std::string_view what, const android::JavaException& error) const {
    engine::LogError(logPrefix_ + std::string(what) + " failed: " + error.what());
}

}  // namespace Halvane
