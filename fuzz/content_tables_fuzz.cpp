// The content tables' readers (a level's decoration among them) on any bytes, each taking them as
// its own file: a reader either gives a table whose every declared number lies in its field's range
// and whose lists keep their caps, so that building it is bounded work, or fails with one printable
// line that names its file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/animals.h"
#include "content/assets.h"
#include "content/level_decoration.h"
#include "content/world_builder.h"
#include "fuzz_check.h"
#include "platform/engine.h"

namespace {

using content::table::Holds;

// Hills summed at the terrain's samples: the ground's build work. At the caps, 64 hills at
// every sample of at most 65536 cells (and the edge samples of a 4000 by 16 strip).
constexpr std::int64_t kMostHillSums = 5'000'000;
// Objects of one level's animals, a part each.
constexpr std::size_t kMostAnimalParts = 4000;

// A table goes to `holds`, which aborts on the first property it finds broken; a refusal is judged
// by its text alone. `file` must match the very start of that text, so callers pass the name the
// reader is expected to put there.
template <class Table, class Property>
void Check(const engine::Result<Table>& read, std::string_view file, const Property& holds) {
    if (read) {
        holds(*read);
        return;
    }
    const std::string& error = read.error();
    HUNT_FUZZ_CHECK(error.starts_with(file), "a refusal names its file first");
    HUNT_FUZZ_CHECK(error.size() <= 400, "a refusal is short");
    for (const char c : error) {
        // This works whether plain char is signed or not: byte 0xC3 is negative when signed and
        // fails the first half, or is 195 and fails the second. A newline, 0x0a, fails the first
        // half, which keeps the text on one line.
        HUNT_FUZZ_CHECK(c >= 0x20 && c < 0x7f, "a refusal is one printable line");
    }
}

void CheckSpecies(const content::SpeciesEntry& species) {
    HUNT_FUZZ_CHECK(Holds(content::kSpeciesFields, species), "a species' numbers are in range");
    HUNT_FUZZ_CHECK(Holds(content::kSpeciesAiFields, species), "its ai's numbers are in range");
    HUNT_FUZZ_CHECK(!species.parts.empty() && species.parts.size() <= content::kMaxParts,
                    "a species has parts, within the cap");
    // Holds takes a list of fields, so the single colour field is wrapped in an array of one.
    // Being static, the array needs no capture in the lambda below.
    static constexpr content::table::Field<content::PartEntry> kColour[] = {content::kPartColour};
    const auto holds = [](const content::PartEntry& part) {
        return Holds(content::kPartFields, part) && Holds(kColour, part);
    };
    for (const auto& part : species.parts) HUNT_FUZZ_CHECK(holds(part), "a part is in range");
    for (const auto& drop : species.drops) HUNT_FUZZ_CHECK(holds(drop), "a drop is in range");
    // The costliest level is filled with this one species, so the product is bounded and not just
    // the part count: 10 parts pass only while a level holds at most 400 animals.
    HUNT_FUZZ_CHECK(content::kMaxLevelAnimals * species.parts.size() <= kMostAnimalParts,
                    "a level of this species is bounded work");
}

void CheckWorld(const content::WorldTable& world) {
    HUNT_FUZZ_CHECK(Holds(content::kTerrainFields, world), "the terrain's numbers are in range");
    HUNT_FUZZ_CHECK(Holds(content::kWorldAudioFields, world), "the volumes are in range");
    // The cell counts are derived from the table, so its own numbers are checked first.
    const int columns = content::TerrainColumns(world);
    const int rows = content::TerrainRows(world);
    HUNT_FUZZ_CHECK(columns >= 2 && rows >= 2, "the terrain has two cells each way");
    HUNT_FUZZ_CHECK(columns * rows <= content::kMaxTerrainCells, "the terrain's cells are capped");
    // A row of n cells has n + 1 samples, and the sum is widened to 64 bits before multiplying. A
    // 4000 by 16 strip has 4001 * 17 = 68017 samples, 4353088 sums at 64 hills, and passes; a 2 by
    // 32768 strip has as many cells as 256 by 256 but would need 6291648 sums, so the cell cap
    // alone does not bound the work.
    const std::int64_t samples = std::int64_t{columns + 1} * (rows + 1);
    HUNT_FUZZ_CHECK(samples * static_cast<std::int64_t>(world.hills.size()) <= kMostHillSums,
                    "the ground is bounded work");
    HUNT_FUZZ_CHECK(world.hills.size() <= content::kMaxHills, "hills are capped");
    for (const auto& hill : world.hills) {
        HUNT_FUZZ_CHECK(Holds(content::kHillFields, hill), "a hill is in range");
    }
    HUNT_FUZZ_CHECK(
        !world.playerStarts.empty() && world.playerStarts.size() <= content::kMaxPlayerStarts,
        "there are start points, within the cap");
    HUNT_FUZZ_CHECK(
        !world.spawnPoints.empty() && world.spawnPoints.size() <= content::kMaxSpawnPoints,
        "there are spawn points, within the cap");
    // Pointers let one loop visit both lists without copying them.
    for (const auto* points : {&world.playerStarts, &world.spawnPoints}) {
        for (const auto& point : *points) {
            HUNT_FUZZ_CHECK(Holds(content::kPointFields, point), "a point is in range");
        }
    }
    HUNT_FUZZ_CHECK(world.decorations.size() <= content::kMaxDecorations, "decorations are capped");
    for (const auto& decoration : world.decorations) {
        HUNT_FUZZ_CHECK(Holds(content::kDecorationFields, decoration), "a decoration is in range");
    }
}

void CheckDecoration(const content::LevelDecorationTable& table) {
    HUNT_FUZZ_CHECK(Holds(content::kAppearanceFields, table), "the appearance is in range");
    HUNT_FUZZ_CHECK(table.objects.size() <= content::kMaxLevelObjects, "objects are capped");
    for (const auto& object : table.objects) {
        HUNT_FUZZ_CHECK(Holds(content::kDecorationObjectFields, object), "an object is in range");
        const engine::Quaternion& q = object.rotation;
        // This is the squared length, so no root is needed; the bounds allow a true length of
        // about 0.9995 to 1.0005. An all-zero rotation gives 0 and fails, and a NaN fails because
        // its comparisons are false.
        const float length = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
        HUNT_FUZZ_CHECK(length > 0.999f && length < 1.001f, "a rotation is of unit length");
    }
}

}  // namespace

// libFuzzer calls this once, before the first input, so the log stays off for the whole run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The readers report what they replace; the property is in what they give.
    engine::Log::Get().SetEnabled(false);
    return 0;
}

// Each input goes to all six readers independently, so one that most of them refuse still tests
// their refusals. The view borrows libFuzzer's buffer and has no terminating NUL.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Check(content::ReadMenuTable(text), "menu.json", [](const content::MenuTable& menu) {
        HUNT_FUZZ_CHECK(Holds(content::kMenuFields, menu), "the menu's volumes are in range");
    });
    Check(content::ReadLevelTable(text), "levels.json", [](const auto& levels) {
        HUNT_FUZZ_CHECK(!levels.empty() && levels.size() <= content::kMaxLevels,
                        "there are levels, within the cap");
        for (const auto& level : levels) {
            HUNT_FUZZ_CHECK(Holds(content::kLevelFields, level), "a level is in range");
        }
    });
    Check(content::ReadGunTable(text), "guns.json", [](const auto& guns) {
        HUNT_FUZZ_CHECK(!guns.empty() && guns.size() <= content::kMaxGuns,
                        "there are guns, within the cap");
        for (const auto& gun : guns) {
            HUNT_FUZZ_CHECK(Holds(content::kGunFields, gun), "a gun is in range");
        }
    });
    Check(content::ReadSpeciesTable(text), "animals.json", [](const auto& table) {
        HUNT_FUZZ_CHECK(!table.empty() && table.size() <= content::kMaxSpecies,
                        "there are species, within the cap");
        for (const auto& species : table) CheckSpecies(species);
    });
    Check(content::ReadWorldTable(text), "world.json", CheckWorld);
    // This reader is told its file's name, so the same name is given twice: once to read under and
    // once as the start a refusal must have.
    Check(content::ReadLevelDecorationTable(text, "decorations/level-1.json"),
          "decorations/level-1.json", CheckDecoration);
    return 0;
}
