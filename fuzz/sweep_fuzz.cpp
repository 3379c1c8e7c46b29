// The sweep reader (`--sweep KEY=V1|V2`) on any bytes: it refuses with one line, or gives a
// catalogue key with 1 to kMaxSweepValues distinct values free of control characters; the
// variants of one sweep are its values, in order, each named after its key and value.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "app/simulate/sweep.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto sweep = simulate::ParseSweep(text);
    if (!sweep) {
        HUNT_FUZZ_CHECK(sweep.error().find('\n') == std::string::npos, "a one-line failure");
        return 0;
    }
    HUNT_FUZZ_CHECK(!sweep->values.empty() && sweep->values.size() <= simulate::kMaxSweepValues,
                    "1 to kMaxSweepValues values");
    const std::set<std::string> distinct(sweep->values.begin(), sweep->values.end());
    HUNT_FUZZ_CHECK(distinct.size() == sweep->values.size(), "distinct values");
    for (const auto& value : sweep->values) {
        for (const unsigned char c : value) {
            HUNT_FUZZ_CHECK(c >= 0x20 && c != 0x7f, "no control characters");
        }
    }
    const auto variants = simulate::Variants({*sweep});
    HUNT_FUZZ_CHECK(static_cast<bool>(variants) && variants->size() == sweep->values.size(),
                    "a variant per value");
    for (std::size_t i = 0; i < variants->size(); ++i) {
        HUNT_FUZZ_CHECK((*variants)[i].values.at(sweep->key) == sweep->values[i] &&
                            (*variants)[i].name == sweep->key + "=" + sweep->values[i],
                        "each variant its value");
    }
    HUNT_FUZZ_CHECK(!simulate::Variants({*sweep, *sweep}), "a key swept twice is refused");
    return 0;
}
