/*
 * Measures heap and system memory, reduces both to one state and reports a change of that state to
 * the listeners. Thresholds are read at set-up and once more at the first remote report, which
 * also measures again. The public measuring calls lead to calculateForAndroid, which looks up the
 * Android objects when needed, stores the figures and then notifies. The listener list is static,
 * so listeners can register without an advisor in hand.
 */
#include "world/memory_advisor.h"

#include "remote/remote_config_manager.h"

namespace Halvane::Quality {

// A later advisor removes its component; the first is kept across scene loads once set up.
engine::Service<MemoryAdvisor> MemoryAdvisor::sInstance{
    "MemoryAdvisor",
    &MemoryAdvisor::SetUp,
    {.duplicate = engine::OnDuplicate::RemoveComponent,
     .lifetime = engine::Lifetime::KeptOnceSetUp}};

Firebase::KeyedNotification<MemoryAdvisor::MemoryState, std::int64_t>
    MemoryAdvisor::onMemoryStateChanged{"MemoryAdvisor: a memory state listener"};

MemoryAdvisor* MemoryAdvisor::Instance() {
    return sInstance.GetOrCreate();
}

std::string_view MemoryAdvisor::NameOf(MemoryState state) {
    switch (state) {
        case MemoryState::OK:
            return "OK";
        case MemoryState::ApproachingLimit:
            return "ApproachingLimit";
        case MemoryState::Critical:
            return "Critical";
    }
    return "?";
}

void MemoryAdvisor::OnCreated() {
    SetUp();
}

// Reached both from OnCreated and through the service; isSetUpDone lets the service tell a first
// set-up from a repeated one, and only the first reads the thresholds.
void MemoryAdvisor::SetUp() {
    if (sInstance.SetUp(*this, isSetUpDone) != engine::SetUpResult::FirstSetUp) return;
    ReadThresholds();
}

void MemoryAdvisor::OnFirstFrame() {
    if (sInstance.IsRemoved(*this)) return;
    // The callback holds a reference to the advisor, resolved when the report comes, instead of a
    // bare pointer; a report that outlives the advisor then does nothing.
    RemoteData::RemoteConfigManager::Instance()->AddListener(
        this, [self = ref<MemoryAdvisor>()](bool isUpdatedValues, std::int32_t tryCount) {
            if (MemoryAdvisor* advisor = self.Get()) {
                advisor->OnRemoteConfigLoad(isUpdatedValues, tryCount);
            }
        });
    calculateForAndroid();
}

void MemoryAdvisor::OnRemoteConfigLoad(bool /*isUpdatedValues*/, std::int32_t /*tryCount*/) {
    if (RemoteData::RemoteConfigManager* manager = RemoteData::RemoteConfigManager::Existing()) {
        manager->RemoveListener(this);
    }
    ReadThresholds();
    calculateForAndroid();
}

void MemoryAdvisor::ReadThresholds() {
    std::string text(MemAdvisorMB);
    if (RemoteData::RemoteConfigManager* manager = RemoteData::RemoteConfigManager::Instance()) {
        text = manager->GetStringValue(RemoteData::RemoteConfigParameterName::MemAdvisorMB);
    }
    // Starts from the values in force, so that whatever ApplyMemoryThresholds leaves untouched
    // keeps its present setting. The order of the four fields must match MemoryThresholds.
    MemoryThresholds thresholds{criticalHeap, criticalRamMB, nearCriticalHeap, nearCriticalRamMB};
    for (const std::string& refused : ApplyMemoryThresholds(text, thresholds)) {
        engine::LogError(refused);
    }
    criticalHeap = thresholds.criticalHeap;
    criticalRamMB = thresholds.criticalRamMB;
    nearCriticalHeap = thresholds.nearCriticalHeap;
    nearCriticalRamMB = thresholds.nearCriticalRamMB;
}

MemoryAdvisor::MemoryState MemoryAdvisor::GetMemoryState(bool recalculate) {
    if (recalculate) calculateForAndroid();
    return memoryState;
}

// When the measurement fails this returns the last good figure, or the initial 1500 if none has
// succeeded yet.
std::int64_t MemoryAdvisor::AvailableRamMb() {
    calculateForAndroid();
    return avlRamMb;
}

void MemoryAdvisor::CalculateMemoryState() {
    calculateForAndroid();
}

void MemoryAdvisor::AddOnMemoryStateChanged(const void* key, MemoryStateChanged listener) {
    if (listener) onMemoryStateChanged.Add(key, std::move(listener));
}

void MemoryAdvisor::RemoveOnMemoryStateChanged(const void* key) {
    onMemoryStateChanged.Remove(key);
}

void MemoryAdvisor::LookUpAndroidObjects() {
    // memoryInfo is assigned last, below, so a non-null value means that the other objects are in
    // place too. The lookups go into locals because each of them may throw.
    if (!memoryInfo.IsNull()) return;
    const auto level = android::GetStatic<std::int32_t>("android.os.Build$VERSION", "SDK_INT");
    android::Object runtime =
        android::CallStatic<android::Object>("java.lang.Runtime", "getRuntime");
    android::Object activity = android::CurrentActivity();
    android::Object service = activity.Call<android::Object>("getSystemService", "activity");
    if (service.IsNull()) {
        throw android::JavaException("", "the activity has no activity manager");
    }
    android::Object info = android::New("android.app.ActivityManager$MemoryInfo");
    sdkVer = level;
    objRuntime = std::move(runtime);
    currentActivity = std::move(activity);
    systemService = std::move(service);
    memoryInfo = std::move(info);
}

void MemoryAdvisor::calculateForAndroid() {
    std::int64_t maxMemory = 0, totalMemory = 0, freeMemory = 0, availMem = 0;
    try {
        LookUpAndroidObjects();
        // Fills memoryInfo in place, so it has to run before availMem is read from it.
        systemService.Call("getMemoryInfo", memoryInfo);
        maxMemory = objRuntime.Call<std::int64_t>("maxMemory");
        totalMemory = objRuntime.Call<std::int64_t>("totalMemory");
        freeMemory = objRuntime.Call<std::int64_t>("freeMemory");
        availMem = memoryInfo.Get<std::int64_t>("availMem");
    } catch (const android::JavaException& failure) {
        // The state stays as it was; a failure that keeps coming is told once.
        if (lastFailure != failure.what()) {
            lastFailure = failure.what();
            engine::LogError(std::string("aaa MemoryAdvisor can't measure: ") + failure.what());
        }
        return;
    }
    // After a success the same failure counts as new and is logged again.
    lastFailure.clear();

    // In doubles, as Java's figures are 64-bit and their differences must not overflow.
    const double used = static_cast<double>(totalMemory) - static_cast<double>(freeMemory);
    // Measured against the heap's maximum, not its present size. With a maximum of 512 MB, 256 MB
    // allocated and 56 MB of that free, 200 MB are used: freeHeap is about 0.61 and headroom 312
    // MB.
    const double freeHeap = 1.0 - used / static_cast<double>(maxMemory);
    const double headroom = static_cast<double>(maxMemory) - used;
    // Whole megabytes, rounded down: one byte short of 100 MB counts as 99 and falls below a
    // threshold of 100.
    avlRamMb = availMem / (std::int64_t{1} << 20);

    MemoryState state = MemoryState::OK;
    // The critical tests come first, as a figure below both limits must give the graver state.
    // Headroom above availMem means the heap could still grow by more than the system has left:
    // 312 MB of headroom with 300 MB available is Critical however much of the heap is free.
    if (freeHeap < criticalHeap || headroom > static_cast<double>(availMem) ||
        avlRamMb < criticalRamMB) {
        state = MemoryState::Critical;
    } else if (freeHeap < nearCriticalHeap || avlRamMb < nearCriticalRamMB) {
        state = MemoryState::ApproachingLimit;
    }
    // Listeners hear of changes only. The state begins as OK, so a first measurement that gives OK
    // is silent.
    if (state == memoryState) return;

    const MemoryState left = memoryState;
    // Stored before the listeners hear of it, so that a listener that measures again finds no
    // change and is not called again from within its own call.
    memoryState = state;
    engine::LogInfo("MemoryAdvisor: memory state " + std::string(NameOf(left)) + " -> " +
                    std::string(NameOf(state)) + " (" + std::to_string(avlRamMb) +
                    " MB available, " + engine::FormatPercent(freeHeap) + " of the heap free)");
    if (!onMemoryStateChanged.HasListeners()) return;
    if (state != MemoryState::OK) engine::LogError("aaa memState=" + std::string(NameOf(left)));
    if (sInstance.IsRemoved(*this)) return;
    // Passes bytes, not the megabytes kept in avlRamMb; listeners convert for themselves.
    onMemoryStateChanged.Invoke(state, availMem);
}

}  // namespace Halvane::Quality
