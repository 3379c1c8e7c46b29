#pragma once
// The app's own Android helper classes as the desktop serves them: com.halvane.utilities.Utilties
// (store link, connectivity, toast), com.halvane.pref.AppPreferences (a key-value store of the
// Android side, kept in its own file of the data folder, replaced atomically as the engine's
// preference store is) and com.halvane.AppInitializer (the scene reports, the main-thread
// watchdog and the delayed close, logged and recorded). The members and their signatures are
// those platform/android.h lists.
//
// A device profile can make each class fail (sdk/android/device_profile.h "failing"): every call
// then raises java.lang.RuntimeException, and AppInitializer's getInstance answers null, as an app
// whose initializer was never set up does.

#include <filesystem>
#include <memory>

#include "sdk/android/app_side.h"
#include "sdk/android/desktop_bridge.h"
#include "sdk/android/device.h"

namespace desktop_android {

// The Android side's preference file in the data folder.
inline constexpr const char* kAppPreferencesFile = "app-preferences.json";

inline constexpr const char* kUtiltiesClass = "com.halvane.utilities.Utilties";
inline constexpr const char* kAppPreferencesClass = "com.halvane.pref.AppPreferences";
inline constexpr const char* kAppInitializerClass = "com.halvane.AppInitializer";

// `dataFolder` holds the Android side's preference file (read when the class is first asked for
// its instance); `side` takes the toasts, links and calls.
void RegisterAppHelperClasses(DesktopBridge& bridge, std::shared_ptr<const Device> device,
                              std::shared_ptr<AppSide> side, std::filesystem::path dataFolder);

}  // namespace desktop_android
