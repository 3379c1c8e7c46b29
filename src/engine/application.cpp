/*
 * Keeps the facts the host supplies, settles the device id once at construction, and lets an
 * address out only when its scheme is on a short list. OpenUrl makes that check itself, so callers
 * need not; an accepted address goes to the installed opener or, without one, to the log.
 */
#include "engine/application.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <functional>
#include <iomanip>
#include <sstream>

#include "engine/log.h"

namespace engine {

namespace {

// A stable identifier for this machine: a hash of the system's machine id, as 32 hex digits.
std::string MachineDeviceId() {
    std::string seed = "hunt";
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(file);
        // The first file that yields a line wins; when neither can be opened, the seed stays as
        // set above.
        if (in && std::getline(in, seed)) break;
    }
    std::ostringstream hex;
    std::uint64_t hash = 1469598103934665603ULL;  // FNV-1a, twice with different salts
    for (int round = 0; round < 2; ++round) {
        // The hash is not reset between rounds, so the second carries on from the first's result.
        for (char c : seed + static_cast<char>('a' + round)) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ULL;
        }
        // Padded to 16 digits, or a hash with leading zeros would shorten the id; the width lasts
        // for one output only, so each round sets it.
        hex << std::hex << std::setw(16) << std::setfill('0') << hash;
    }
    return hex.str();
}

}  // namespace

Application::Application(ApplicationInfo info) : info_(std::move(info)) {
    if (info_.deviceId.empty()) info_.deviceId = MachineDeviceId();
}

void Application::SetScreenSize(int width, int height) {
    info_.screenWidth = width;
    info_.screenHeight = height;
}

bool IsOpenableAddress(const std::string& address) {
    const auto colon = address.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = address.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static const std::array<std::string, 3> allowed = {"http", "https", "market"};
    return std::find(allowed.begin(), allowed.end(), scheme) != allowed.end();
}

bool Application::OpenUrl(const std::string& address) {
    if (!IsOpenableAddress(address)) {
        LogError("Refused to open an address that is not a web or store address: " + address);
        return false;
    }
    if (opener_) {
        opener_(address);
    } else {
        LogInfo("Opening address " + address);
    }
    return true;
}

}  // namespace engine
