/*
 * Passes link, connectivity and toast requests to an Android utility class through one shared
 * bridge helper; only the reachability check stays in the engine. An address must pass the
 * engine's scheme check before it crosses to Android.
 */
#include "device/utilties.h"

#include "device/android_helper.h"
#include "platform/engine.h"

namespace Halvane {

namespace {

AndroidHelper& utilities() {
    // Built by the first call that needs it, then shared by the later ones.
    static AndroidHelper helper("com.halvane.utilities.Utilties", "Utilties: ");
    return helper;
}

}  // namespace

void Utilties::OpenLinkInPlayStore(const std::string& address) {
    if (!engine::IsOpenableAddress(address)) {
        engine::LogError(
            "Utilties: refused to open an address that is not a web or store "
            "address: " +
            engine::OneLine(address, 256));
        return;
    }
    utilities().Run("OpenLinkInPlayStore", [&](const android::Object& helper) {
        helper.Call("OpenLinkInPlayStore", address);
    });
}

bool Utilties::IsConnected() {
    return utilities().Call<bool>("IsConnected", false, [](const android::Object& helper) {
        return helper.Call<bool>("IsConnected");
    });
}

bool Utilties::IsNetworkAvailable() {
    engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
    // Without a runtime the answer is true; the null test has to come first, since the other side
    // dereferences the pointer.
    return runtime == nullptr ||
           runtime->application().reachability() != engine::NetworkReachability::NotReachable;
}

void Utilties::ShowToast(const std::string& text) {
    utilities().Run("ShowToast",
                    [&](const android::Object& helper) { helper.Call("ShowToast", text); });
}

}  // namespace Halvane
