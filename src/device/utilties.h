#pragma once
// Device-level services through the app's Android utility class (com.halvane.utilities.Utilties):
// the store link, whether the device is online, and toast messages. Every call that fails on the
// Android side is logged and the game goes on: a link not opened, "not connected", no toast.
//
// Main thread only, as the Android bridge is.

#include <string>

namespace Halvane {

class Utilties {
  public:
    // Opens the address in the store, when it is a web or store address (the same check every
    // link of the game takes); any other is refused with a log line and not handed on.
    static void OpenLinkInPlayStore(const std::string& address);
    // Whether the device is online, as the Android side finds it; false when it can't be asked.
    static bool IsConnected();
    // True unless the engine reports the network as not reachable; no Android call.
    static bool IsNetworkAvailable();
    static void ShowToast(const std::string& text);
};

}  // namespace Halvane
