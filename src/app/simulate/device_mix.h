#pragma once
// The device mix of `hunt simulate` (`--devices FILE`, default assets/device-mix.json): the
// countries the players are in and the memory of their phones, each with its share of the
// players. A session draws one country and one memory profile with its seed and plays on the
// device profile (`hunt --device`, assets/device.example.json) made of the two:
//
//   {
//     "countries": {"us": 0.3, "de": 0.2, "in": 0.5},    two-letter lower-case codes, as Android
//                                                       gives them, and their shares
//     "memory": [                                       at most kMaxMemoryProfiles
//       {"name": "roomy", "share": 0.8, "device": {"maxMemory": 536870912, "availMem": ...}},
//       {"name": "short", "share": 0.2, "device": {..., "changes": [{"at": 600, ...}]}}
//     ]
//   }
//
// Shares are weights from 0 to 1 (they need not sum to 1; at least one must be above 0). A
// "device" is a device profile as `--device` reads it, without the countries (the mix sets them):
// one that the profile reader refuses refuses the whole mix, as does a bad country code, an
// unknown member or a file over kMaxDeviceMixBytes, in one line naming what is wrong.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"
#include "platform/json.h"

namespace simulate {

inline constexpr std::size_t kMaxDeviceMixBytes = 256 * 1024;
inline constexpr std::size_t kMaxCountries = 250;
inline constexpr std::size_t kMaxMemoryProfiles = 100;

struct MemoryProfile {
    std::string name;
    double share = 0;
    std::string device;  // the device profile's JSON text, checked
};

struct DeviceMix {
    std::vector<std::pair<std::string, double>> countries;  // code, share; in the file's order
    std::vector<MemoryProfile> memory;
};

engine::Result<DeviceMix> ReadDeviceMix(const json::Value& document, std::string_view name);
engine::Result<DeviceMix> LoadDeviceMix(const std::filesystem::path& file);

// The device profile a session plays on: the memory profile's, in `country`.
std::string DeviceProfileText(const MemoryProfile& memory, const std::string& country);

// Which of `shares` (weights) a number `u` from 0 up to 1 falls on.
std::size_t PickShare(const std::vector<double>& shares, double u);

}  // namespace simulate
