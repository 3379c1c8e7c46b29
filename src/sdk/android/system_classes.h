#pragma once
// The Android system classes the system calls, as the desktop serves them from a Device
// (sdk/android/device.h): the engine's player class and its current activity, the activity's
// system services (the activity manager, the telephony manager), the build version, the Java
// runtime, the memory information object and the default locale. The members served are those
// platform/android.h lists, with the signatures Android gives them.
//
// The app's own helper classes register beside these, each from a file of its own, through
// DesktopBridge::Register.

#include <memory>

#include "sdk/android/desktop_bridge.h"
#include "sdk/android/device.h"

namespace desktop_android {

// Android's names of the two system services the system asks for.
inline constexpr const char* kActivityService = "activity";
inline constexpr const char* kTelephonyService = "phone";

void RegisterSystemClasses(DesktopBridge& bridge, std::shared_ptr<const Device> device);

// A bridge serving every class the system calls, from `device`.
std::shared_ptr<DesktopBridge> MakeDesktopBridge(std::shared_ptr<const Device> device);

}  // namespace desktop_android
