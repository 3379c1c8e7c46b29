#pragma once
// A level's generated decoration, from assets/decorations/level-N.json (N numbered from 1, as
// the level screen shows the levels): each object's template name, object name, place, rotation
// and scale, and how the level's appearance manager shows them by distance. The hunt hands the
// objects to the level's generator (world/level_objects_handler.h), which creates them at run time
// when memory allows. Places are metres: x and z in the world, y above the ground at (x, z).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/table_fields.h"
#include "content/world_builder.h"
#include "platform/engine.h"

namespace content {

struct DecorationObjectEntry {
    std::string templateName;  // "pine", "oak", "rock", "boulder" or "bush"
    std::string objectName;
    engine::Vector3 position;  // x, z in the world; y above the ground
    engine::Vector3 scale{1, 1, 1};
    engine::Quaternion rotation;  // of unit length once read
};

struct LevelDecorationTable {
    std::vector<DecorationObjectEntry> objects;
    // The appearance manager: none when the table has no "appearance".
    bool managed = false;
    float distance = 50;  // metres
    int perCheck = 100;   // objects examined per check, less one
};

// A level's decoration at most: a whole forest, and still bounded work to build.
inline constexpr std::size_t kMaxLevelObjects = 8000;
inline constexpr float kLeastDecorationScale = 0.05f;
inline constexpr float kMostDecorationScale = 20;

inline constexpr table::Field<DecorationObjectEntry> kDecorationObjectFields[] = {
    {"position", &DecorationObjectEntry::position, -kMaxWorldCoordinate, kMaxWorldCoordinate},
    {"scale", &DecorationObjectEntry::scale, kLeastDecorationScale, kMostDecorationScale},
};
inline constexpr table::Field<LevelDecorationTable> kAppearanceFields[] = {
    {"distance", &LevelDecorationTable::distance, 1, 1000},
    {"perCheck", &LevelDecorationTable::perCheck, 0, static_cast<int>(kMaxLevelObjects)},
};

// The rotation of four numbers `q`, made of unit length; false for one of (nearly) no length,
// which turns nowhere known.
bool UnitRotation(const float (&q)[4], engine::Quaternion& rotation);

// The file of level `level` (from 0), inside the assets folder.
std::string LevelDecorationFile(std::size_t level);

// The table from the text of `fileName`, or one line naming the file, the object and the field
// that is wrong: a number out of its range (a scale of 0 or below among them), a rotation that is
// not four numbers from -1 to 1 of some length, a list over its cap.
engine::Result<LevelDecorationTable> ReadLevelDecorationTable(std::string_view text,
                                                              std::string_view fileName);
// The same through the whole JSON document, without first trying the quick read of the plain
// form (content/decoration_scan.h): what the quick read is held to.
engine::Result<LevelDecorationTable> ReadLevelDecorationTableInFull(std::string_view text,
                                                                    std::string_view fileName);
// The level's table, read once per run and shared; a missing or refused one is logged and the
// level has no decoration.
std::shared_ptr<const LevelDecorationTable> LoadLevelDecoration(std::size_t level);

}  // namespace content
