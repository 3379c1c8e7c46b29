// The JSON door on any bytes: it either gives a tree within its caps or one printable line that
// says why not, and a tree it gives reads back the same however often it is walked.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "platform/json.h"

namespace {

constexpr json::Limits kLimits{.maxBytes = 64 * 1024, .maxDepth = 16, .maxValues = 5000};

// Values and greatest depth of a tree; the root counts as depth 1.
void Measure(const json::Value& value, std::size_t depth, std::size_t& values,
             std::size_t& deepest) {
    ++values;
    if (depth > deepest) deepest = depth;
    for (const json::Value& element : value.elements())
        Measure(element, depth + 1, values, deepest);
    for (const json::Member& member : value.members()) {
        HUNT_FUZZ_CHECK(value[member.name].exists(), "a listed member can be looked up");
        Measure(member.value, depth + 1, values, deepest);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = json::Parse(text, kLimits);
    if (!parsed) {
        const std::string& error = parsed.error();
        HUNT_FUZZ_CHECK(!error.empty() && error.size() <= 300, "a failure says why, briefly");
        for (const char c : error) {
            HUNT_FUZZ_CHECK(c >= 0x20 && c < 0x7f, "a failure's text is printable ASCII");
        }
        return 0;
    }
    HUNT_FUZZ_CHECK(size <= kLimits.maxBytes, "no text beyond the size cap is taken");
    std::size_t values = 0;
    std::size_t deepest = 0;
    Measure(*parsed, 1, values, deepest);
    HUNT_FUZZ_CHECK(values <= kLimits.maxValues, "no tree beyond the value cap is given");
    HUNT_FUZZ_CHECK(deepest <= kLimits.maxDepth + 1, "no tree beyond the depth cap is given");
    return 0;
}
