#pragma once
// The memory advisor: measures, when asked, how much of the app's heap is still free and how much
// memory the system has available, through the Android bridge (platform/android.h), classifies
// the result as OK, ApproachingLimit or Critical against four thresholds tuned by the remote
// value MemAdvisorMB, and tells its listeners when the class changes. Ads, remote configuration,
// cross promotion and the level decoration ask it before memory-hungry work. It has no timer of
// its own; a measurement costs one memory-information call, three runtime calls and one field
// read, as the Android objects are looked up once.
//
// Main thread only, as the bridge is; listeners may be added and removed from any thread.

#include <cstdint>
#include <functional>
#include <string_view>

#include "backend/keyed_notification.h"
#include "platform/android.h"
#include "platform/engine.h"
#include "world/memory_thresholds.h"

namespace Halvane::Quality {

class MemoryAdvisor : public engine::Component {
  public:
    enum class MemoryState : std::int32_t { OK = 0, ApproachingLimit = 1, Critical = 2 };
    // (new state, the system's available memory in bytes)
    using MemoryStateChanged = std::function<void(MemoryState _memoryState, std::int64_t avlRam)>;

    // The default of the remote key of the same name (the remote catalogue holds it too).
    static constexpr std::string_view MemAdvisorMB = "0.1,100,0.12,150";

    // The advisor: found among the loaded objects or made on an object of its own name, then set
    // up. Main thread only.
    static MemoryAdvisor* Instance();

    // The remote configuration's report: the thresholds are read again and memory measured,
    // once; the advisor then stops listening.
    void OnRemoteConfigLoad(bool isUpdatedValues, std::int32_t tryCount);

    // Measures first when `recalculate` is set; the state of the last measurement.
    MemoryState GetMemoryState(bool recalculate);
    // Measures, then the available memory in whole megabytes.
    std::int64_t AvailableRamMb();
    // Both measure.
    void CalculateMemoryState();
    void calculateForAndroid();
    // Kept for callers that ask for a collection; the platform collects by itself.
    void GC() {}

    // `key` is the listener's identity for the removal, usually the listening object. The
    // listeners are called on the main thread when a measurement changes the state.
    static void AddOnMemoryStateChanged(const void* key, MemoryStateChanged listener);
    static void RemoveOnMemoryStateChanged(const void* key);

    static std::string_view NameOf(MemoryState state);

    // The thresholds: free-heap fractions and available megabytes below which the state is
    // Critical, or at least ApproachingLimit. Replaced from MemAdvisorMB at the set-up and at the
    // first remote report.
    double criticalHeap = 0.2;
    std::int64_t criticalRamMB = 400;
    double nearCriticalHeap = 0.3;
    std::int64_t nearCriticalRamMB = 2500;
    // Available megabytes and the state at the last measurement.
    std::int64_t avlRamMb = 1500;
    MemoryState memoryState = MemoryState::OK;
    // The Android API level, read at the first measurement; -1 before.
    std::int32_t sdkVer = -1;

  protected:
    void OnCreated() override;
    void OnFirstFrame() override;

  private:
    void SetUp();
    void ReadThresholds();
    // The Android objects a measurement uses, looked up at the first measurement that can; all
    // or none are kept, so a lookup that fails is made again at the next measurement.
    void LookUpAndroidObjects();

    static engine::Service<MemoryAdvisor> sInstance;
    static Firebase::KeyedNotification<MemoryState, std::int64_t> onMemoryStateChanged;

    bool isSetUpDone = false;
    android::Object objRuntime, currentActivity, systemService, memoryInfo;
    // The last measuring failure logged, so that a bridge that keeps failing is told once.
    std::string lastFailure;
};

}  // namespace Halvane::Quality
