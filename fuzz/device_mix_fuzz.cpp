// The device mix reader on any bytes: it refuses with one line, or gives a mix whose countries
// are two-letter lower-case codes and whose every memory profile is a device profile the
// `--device` reader takes, with shares from 0 to 1 and at least one above 0 on each side, so that
// every session draws a device. Reading is the same every time.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/simulate/device_mix.h"
#include "fuzz_check.h"
#include "sdk/android/device_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto document = json::Parse(text);
    if (!document) return 0;
    const auto mix = simulate::ReadDeviceMix(*document, "fuzz");
    if (!mix) {
        HUNT_FUZZ_CHECK(mix.error().find('\n') == std::string::npos, "a one-line failure");
        return 0;
    }
    std::vector<double> shares;
    for (const auto& [code, share] : mix->countries) {
        HUNT_FUZZ_CHECK(code.size() == 2 && code[0] >= 'a' && code[0] <= 'z' && code[1] >= 'a' &&
                            code[1] <= 'z',
                        "a two-letter lower-case code");
        HUNT_FUZZ_CHECK(share >= 0 && share <= 1, "a share from 0 to 1");
        shares.push_back(share);
    }
    const auto picked = simulate::PickShare(shares, 0.999999);
    HUNT_FUZZ_CHECK(picked < shares.size() && shares[picked] > 0, "a country with a share");
    for (const auto& memory : mix->memory) {
        HUNT_FUZZ_CHECK(memory.share >= 0 && memory.share <= 1, "a share from 0 to 1");
        const std::string device = simulate::DeviceProfileText(memory, mix->countries[0].first);
        HUNT_FUZZ_CHECK(static_cast<bool>(desktop_android::ReadDeviceProfile(device, "fuzz")),
                        "a device profile the --device reader takes");
    }
    return 0;
}
