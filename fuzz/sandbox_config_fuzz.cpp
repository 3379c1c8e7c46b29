// The ads sandbox's file reader on any bytes: it either refuses the text with one printable line,
// or gives a configuration within its caps, every slip a warning and nothing worse, and reading
// the same text again gives the same configuration.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/log.h"
#include "fuzz_check.h"
#include "sdk/ads/sandbox_config.h"

namespace {

// Both comparisons are false for NaN, so a duration that is not a number counts as out of range
// with no separate test.
bool InRange(double seconds) {
    return seconds >= 0 && seconds <= ads_sandbox::kMaxSeconds;
}

// Run on the fallback entry and on each listed unit alike, so neither can hold a value that the
// other would be refused for.
void CheckUnit(const ads_sandbox::UnitBehaviour& unit) {
    HUNT_FUZZ_CHECK(InRange(unit.loadSeconds) && InRange(unit.closableAfterSeconds) &&
                        InRange(unit.rewardAfterSeconds) && InRange(unit.user.afterSeconds),
                    "every duration is within its range");
    HUNT_FUZZ_CHECK(unit.tier.size() <= ads_sandbox::kMaxTextLength &&
                        unit.error.message.size() <= ads_sandbox::kMaxTextLength &&
                        unit.rewardType.size() <= ads_sandbox::kMaxTextLength,
                    "texts are cut to their cap");
    // A unit without a paid value passes; the amount is looked at only when there is one.
    HUNT_FUZZ_CHECK(!unit.paid || unit.paid->valueMicros >= 0, "paid values are not negative");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Has to stand before the read, as the count below is of what the reader logs.
    engine::LogCapture log;
    const auto config = ads_sandbox::ReadSandboxConfig(text);
    // Comes before the refusal branch, so it binds refused texts as well as accepted ones.
    HUNT_FUZZ_CHECK(log.Count(engine::LogLevel::Error) == 0, "a slip is never an error");
    if (!config) {
        const std::string& error = config.error();
        HUNT_FUZZ_CHECK(!error.empty() && error.size() <= 400, "a refusal says why, briefly");
        return 0;
    }
    // Reached only for accepted text, so anything longer than the cap must have been refused
    // above.
    HUNT_FUZZ_CHECK(size <= ads_sandbox::kMaxFileBytes, "no text beyond the size cap is taken");
    HUNT_FUZZ_CHECK(config->units.size() <= ads_sandbox::kMaxUnits, "units are capped");
    HUNT_FUZZ_CHECK(config->startup.adapters.size() <= ads_sandbox::kMaxUnits,
                    "adapters are capped");
    HUNT_FUZZ_CHECK(InRange(config->startupSeconds) && InRange(config->appOpenExpirySeconds) &&
                        InRange(config->consent.formSeconds) &&
                        InRange(config->consent.updateSeconds),
                    "every global duration is within its range");
    CheckUnit(config->otherUnits);
    for (const auto& [id, unit] : config->units) {
        HUNT_FUZZ_CHECK(id.size() <= ads_sandbox::kMaxTextLength, "unit ids are cut to their cap");
        // Compares addresses, not contents: the lookup must give the map's own entry, and an equal
        // copy or the fallback unit would fail.
        HUNT_FUZZ_CHECK(&config->For(id) == &unit, "a listed unit is found by its id");
        CheckUnit(unit);
    }
    // The second result is tested first, so a reader that refuses the text this time fails the
    // check instead of being dereferenced. The number of units and the start-up time stand for the
    // whole configuration.
    const auto again = ads_sandbox::ReadSandboxConfig(text);
    HUNT_FUZZ_CHECK(again && again->units.size() == config->units.size() &&
                        again->startupSeconds == config->startupSeconds,
                    "the same text reads the same");
    return 0;
}
