#pragma once
// The scene reports, the main-thread watchdog and the delayed close, through the app's Android
// initializer class (com.halvane.AppInitializer). The set-up, on first use in a run, looks up the
// current activity and the initializer (which the Android side may not have: then the scene
// reports are skipped), and marks in the Android-side store that statistics were saved once.
// A call the Android side fails is logged and the game goes on.
//
// Main thread only, as the Android bridge is.

#include <cstdint>
#include <string>

#include "platform/engine.h"

namespace Halvane {

class PrefListner {
  public:
    // Reports the active scene, then every scene loaded later in the run.
    static void StartListening();
    // Arms the Android side's main-thread watchdog.
    static void SetHandler();
    // The watchdog's wait, in milliseconds.
    static void UpdateWaitTime(std::int64_t time);
    // Asks the Android side to close the app after `delay` milliseconds in the background.
    static void ReadyToClose(std::int64_t delay);
    static void CancelToClose();
    // The Android side's statistics text; off Android, "_" and the platform's name.
    static std::string GetStatistics();
    static void OnLevelFinishedLoading(engine::Scene& scene);

  private:
    static void SetUp();
    static void ReportScene(const std::string& sceneName);
};

// Opts a scene into the reports and the watchdog: kept across scene loads, it starts the
// listening when made and arms the watchdog at once and again over the next seconds, as the
// Android side takes a while to be ready.
class UseOfPrefListner : public engine::Component {
  public:
    void SetHandler();
    // The watchdog's wait of 2000 ms, then armed again.
    void SetWaitTimer();

  protected:
    void OnCreated() override;
};

}  // namespace Halvane
