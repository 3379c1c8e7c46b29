// The quick read of a level's decoration table on any bytes, held to the full reader: whatever
// it takes, the full reader takes too and makes the same table of, bit for bit. What it leaves,
// the full reader decides alone, so it can never change what a table means.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/decoration_scan.h"
#include "content/level_decoration.h"
#include "fuzz_check.h"
#include "platform/engine.h"

namespace {

bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
bool SameBits(engine::Vector3 a, engine::Vector3 b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

bool SameObject(const content::DecorationObjectEntry& a, const content::DecorationObjectEntry& b) {
    return a.templateName == b.templateName && a.objectName == b.objectName &&
           SameBits(a.position, b.position) && SameBits(a.scale, b.scale) &&
           SameBits(a.rotation.x, b.rotation.x) && SameBits(a.rotation.y, b.rotation.y) &&
           SameBits(a.rotation.z, b.rotation.z) && SameBits(a.rotation.w, b.rotation.w);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The full reader reports texts of the wrong type; the property is in what it gives.
    engine::Log::Get().SetEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto quick = content::ScanPlainDecorationTable(text);
    if (!quick) return 0;
    const auto full = content::ReadLevelDecorationTableInFull(text, "decorations/level-1.json");
    HUNT_FUZZ_CHECK(full, "the full reader takes what the quick read takes");
    HUNT_FUZZ_CHECK(quick->managed == full->managed && SameBits(quick->distance, full->distance) &&
                        quick->perCheck == full->perCheck,
                    "the same appearance");
    HUNT_FUZZ_CHECK(quick->objects.size() == full->objects.size(), "as many objects");
    for (std::size_t i = 0; i < quick->objects.size(); ++i) {
        HUNT_FUZZ_CHECK(SameObject(quick->objects[i], full->objects[i]), "the same objects");
    }
    return 0;
}
