#pragma once
// `--sweep KEY=V1|V2|...` (repeatable): the remote values to run the same sessions under. KEY is
// a remote key of the catalogue (`IntAdTimes`) or its parameter's name (`InterstitialAdTimes`);
// the values are the texts the remote-config server holds (`--sweep "IntAdTimes=10,45|30,90"`).
// Several sweeps run every combination, the first sweep's values changing slowest.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"

namespace simulate {

inline constexpr std::size_t kMaxSweepValues = 64;
inline constexpr std::size_t kMaxVariants = 256;
inline constexpr std::size_t kMaxSweepValueBytes = 4096;

struct Sweep {
    std::string key;  // the remote key
    std::vector<std::string> values;
    friend bool operator==(const Sweep&, const Sweep&) = default;
};

engine::Result<Sweep> ParseSweep(std::string_view text);

struct RemoteVariant {
    std::string name;  // "IntAdTimes=10,45 DecInterstImpAfter=3"; "base" without sweeps
    std::map<std::string, std::string> values;
};

// Every combination of the sweeps' values, or a failure past kMaxVariants (or a key swept twice).
engine::Result<std::vector<RemoteVariant>> Variants(const std::vector<Sweep>& sweeps);

}  // namespace simulate
