#include "remote/use_of_remote_config.h"

#include <limits>

namespace Halvane::RemoteData {

void UseOfRemoteConfig::OnFirstFrame() {
    engine::PreferenceStore& preferences = runtime().preferences();
    const int stored = preferences.GetInt("appLaunchCount", 0);
    // A count at the top of its range stays there rather than turning negative.
    appLaunchCount = stored < std::numeric_limits<int>::max() ? stored + 1 : stored;
    preferences.SetInt("appLaunchCount", appLaunchCount);
    if (const engine::Status saved = preferences.Save(); !saved) {
        engine::LogError("appLaunchCount: " + saved.error());
    }
}

}  // namespace Halvane::RemoteData
