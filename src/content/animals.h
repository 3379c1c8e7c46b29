#pragma once
// The huntable animals, from assets/animals.json: each species is a low-poly animal built from
// primitives, with hit zones (colliders tagged "Head", "Body" or "Flesh" that name the animal
// root), its AI, a highlight outline, its damage manager with a corpse, and three drops.
//
// An animal as built: the root (named after the species) carries DamageManager, AnimalAI,
// Outline (off) and pickup; each part is a child with a mesh, and each zone part also a capsule
// collider with HighlightDetect (and Hit_Head or Hit_Body). The corpse lies on its side under a
// "Carcass" child; corpses and drops remove themselves (EnemyDestroy).

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "content/table_fields.h"
#include "platform/animal_ai_kit.h"
#include "platform/engine.h"

namespace content {

enum class PartShape { Box, Sphere, Capsule, Cylinder, Cone };

// One primitive of an animal or a drop. Lengths run along the part's own y axis, which `tilt`
// turns (degrees about x, y, z: the authored order); a box has a size instead.
struct PartEntry {
    std::string name;
    std::string zone;  // "Head", "Body", "Flesh", or empty for a part that can't be hit
    PartShape shape = PartShape::Box;
    engine::Vector3 at;    // from the animal's feet
    engine::Vector3 tilt;  // degrees
    engine::Vector3 size{0.2f, 0.2f, 0.2f};
    float radius = 0.1f;
    float length = 0.2f;
    engine::Color color;
};

// The numbers of a part or a drop, in metres from the animal's feet and degrees. Its "color" is
// a name from the species' "colors", or a colour itself (kPartColour).
inline constexpr table::Field<PartEntry> kPartFields[] = {
    {"at", &PartEntry::at, -10, 10},           {"tilt", &PartEntry::tilt, -360, 360},
    {"size", &PartEntry::size, 0.01f, 10},     {"radius", &PartEntry::radius, 0.01f, 5},
    {"length", &PartEntry::length, 0.01f, 10},
};
inline constexpr table::Field<PartEntry> kPartColour{"color", &PartEntry::color};

struct SpeciesEntry {
    std::string name;         // as the level table names it: "deer"
    std::string displayName;  // the animal's object name: "Deer"
    animal_ai::AnimalAI::Kind kind = animal_ai::AnimalAI::Kind::Grazing;
    int hp = 100;
    float walkSpeed = 1.5f, runSpeed = 6.0f, senseDistance = 20, giveUpDistance = 45;
    float wanderRadius = 12, attackDistance = 2.2f, attackDamage = 25, attackInterval = 1.2f;
    std::string hitSound;
    std::vector<PartEntry> parts;
    std::array<PartEntry, 3> drops;
};

// Species in the table, and parts of one species: each level builds its animals from parts.
inline constexpr std::size_t kMaxSpecies = 16;
inline constexpr std::size_t kMaxParts = 64;

inline constexpr table::Field<SpeciesEntry> kSpeciesFields[] = {
    {"hp", &SpeciesEntry::hp, 1, 100000},
};
// Of the species' "ai": speeds in metres a second, distances in metres, seconds between attacks.
inline constexpr table::Field<SpeciesEntry> kSpeciesAiFields[] = {
    {"walkSpeed", &SpeciesEntry::walkSpeed, 0, 20},
    {"runSpeed", &SpeciesEntry::runSpeed, 0, 40},
    {"senseDistance", &SpeciesEntry::senseDistance, 0, 1000},
    {"giveUpDistance", &SpeciesEntry::giveUpDistance, 0, 2000},
    {"wanderRadius", &SpeciesEntry::wanderRadius, 0, 500},
    {"attackDistance", &SpeciesEntry::attackDistance, 0, 20},
    {"attackDamage", &SpeciesEntry::attackDamage, 0, 1000},
    {"attackInterval", &SpeciesEntry::attackInterval, 0.1f, 60},
};

// The table from the text of animals.json, or one line naming the file and what is wrong with
// it. Species without a name or parts are reported and left out; species without a head, body
// or flesh zone are reported (they are still built).
engine::Result<std::vector<SpeciesEntry>> ReadSpeciesTable(std::string_view text);
// Every species of the table; a refused or empty table yields one built-in deer.
std::vector<SpeciesEntry> LoadSpeciesTable();
// The species named `name`, or the first one (reported) when there is none of that name.
const SpeciesEntry& FindSpecies(const std::vector<SpeciesEntry>& table, const std::string& name);

// The templates of one species; the animal's DamageManager and pickup hold the others.
struct SpeciesTemplates {
    engine::Template animal;
    engine::Template corpse;
    std::array<engine::Template, 3> drops;
};
SpeciesTemplates MakeSpeciesTemplates(const SpeciesEntry& species);

// The clip every animal idles with, restored by DamageManager::wait.
inline constexpr const char* kIdleClip = "idle";

}  // namespace content
