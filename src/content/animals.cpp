/*
 * Reads the species table from JSON into plain entries, then turns one entry into templates whose
 * builders assemble an animal, its corpse and its drops from primitives. Reading is strict about
 * numbers, where one bad field refuses the whole table, and lenient about names, where an unknown
 * shape, zone, colour or kind is logged and replaced by a default. Meshes are made once per
 * species and shared by the builders through one Built record. The corpse and drop templates must
 * exist before the animal's, whose builder hands them to the damage manager and the pickup.
 */
#include "content/animals.h"

#include <algorithm>
#include <memory>

#include "content/json_table.h"
#include "game/damage_manager.h"
#include "game/enemy_destroy.h"
#include "game/highlight_detect.h"
#include "game/hit_zones.h"
#include "game/pickup.h"
#include "platform/outline_kit.h"
#include "world/tag_object.h"

namespace content {

namespace {

using engine::Vector3;

constexpr engine::Color kCorpseShade{0.7f, 0.7f, 0.7f, 1};

// Matches the name exactly, so "Box" with a capital counts as unknown. An unknown shape does not
// refuse the table; the part is still built, as a box.
PartShape ShapeNamed(const std::string& name) {
    if (name == "box") return PartShape::Box;
    if (name == "sphere") return PartShape::Sphere;
    if (name == "capsule") return PartShape::Capsule;
    if (name == "cylinder") return PartShape::Cylinder;
    if (name == "cone") return PartShape::Cone;
    engine::LogError("Species table: unknown shape '" + name + "'; a box stands in");
    return PartShape::Box;
}

// A part or a drop; `where` names it, `palette` the species' "colors" for a colour by name.
engine::Result<PartEntry> ReadPart(const nlohmann::json& row, const nlohmann::json& colors,
                                   const std::string& where, const std::string& palette) {
    PartEntry part;
    table::GetText(row, "name", part.name);
    table::GetText(row, "zone", part.zone);
    // An unknown zone is cleared rather than refused. BuildAnimal then treats the part as
    // decoration: it gets a mesh but no tag, collider or hit component.
    if (!part.zone.empty() && part.zone != "Head" && part.zone != "Body" && part.zone != "Flesh") {
        engine::LogError("Species table: part '" + part.name + "' has unknown zone '" + part.zone +
                         "'; it can't be hit");
        part.zone.clear();
    }
    std::string shape = "box";
    table::GetText(row, "shape", shape);
    part.shape = ShapeNamed(shape);
    // A failure here is passed up through ReadSpeciesTable, so one bad number in one part refuses
    // the whole table, not just that part.
    if (auto read = table::ReadFields(row, kPartFields, part, where); !read) {
        return engine::Failure{read.error()};
    }
    // A colour by name from the species' palette, or given as numbers.
    const nlohmann::json* colour = table::Find(row, kPartColour.key);
    if (colour && colour->is_string()) {
        const std::string& key = colour->get_ref<const std::string&>();
        if (const nlohmann::json* named = table::Find(colors, key.c_str())) {
            // The field borrows the key's characters from the JSON row, which outlives this call.
            // Reading under the palette's location makes an error point at the species' "colors"
            // entry, where the bad value stands, instead of at the part using it.
            const table::Field<PartEntry> field{key.c_str(), &PartEntry::color};
            if (auto read = table::ReadField(*named, field, part, palette); !read) {
                return engine::Failure{read.error()};
            }
        } else {
            // The part keeps the default colour of PartEntry and reading goes on; a misspelt
            // colour name costs a log line, not the table.
            engine::LogError("Species table: part '" + part.name + "' names no colour '" + key +
                             "'");
        }
    } else if (colour) {
        if (auto read = table::ReadField(*colour, kPartColour, part, where); !read) {
            return engine::Failure{read.error()};
        }
    }
    return part;
}

// Reports missing zones and changes nothing. ReadSpeciesTable calls it after dropping nameless
// species, so the logged line can name the species.
void Check(SpeciesEntry& species) {
    for (const char* zone : {"Head", "Body", "Flesh"}) {
        const bool has = std::any_of(species.parts.begin(), species.parts.end(),
                                     [&](const PartEntry& p) { return p.zone == zone; });
        if (!has) {
            engine::LogError("Species '" + species.name + "' has no " + zone + " zone");
        }
    }
}

// The fallback for LoadSpeciesTable, made in code so that it needs no asset file. It has a part in
// each of the three zones, so Check would have nothing to report; the AI numbers and hit points
// are the defaults of SpeciesEntry.
SpeciesEntry BuiltInDeer() {
    SpeciesEntry deer;
    deer.name = "deer";
    deer.displayName = "Deer";
    const engine::Color coat{0.58f, 0.4f, 0.24f, 1};
    auto part = [&](std::string name, std::string zone, PartShape shape, Vector3 at, float radius,
                    float length, Vector3 tilt = {}) {
        PartEntry p;
        p.name = std::move(name);
        p.zone = std::move(zone);
        p.shape = shape;
        p.at = at;
        p.radius = radius;
        p.length = length;
        p.tilt = tilt;
        p.color = coat;
        return p;
    };
    // Capsules run along their own y axis, so the 90 degree tilt about x lays the torso along z,
    // reaching 0.725 m to either side of its centre. The head sits beyond that end, at z 0.84.
    deer.parts = {part("Body", "Body", PartShape::Capsule, {0, 1.05f, 0}, 0.28f, 1.45f, {90, 0, 0}),
                  part("Head", "Head", PartShape::Sphere, {0, 1.62f, 0.84f}, 0.16f, 0.32f)};
    // Four legs, one for each pairing of x and z. Each is 0.9 long and centred at height 0.45, so
    // it runs from the ground at 0 up to 0.9, into the torso, whose underside is at 1.05 - 0.28 =
    // 0.77.
    for (const float x : {-0.17f, 0.17f}) {
        for (const float z : {-0.5f, 0.5f}) {
            deer.parts.push_back(
                part("Leg", "Flesh", PartShape::Capsule, {x, 0.45f, z}, 0.06f, 0.9f));
        }
    }
    // Shape and size stay at the PartEntry defaults, so each drop is a box with sides of 0.2 m.
    for (std::size_t i = 0; i < deer.drops.size(); ++i) {
        deer.drops[i].name = "Drop " + std::to_string(i);
        deer.drops[i].color = {0.7f, 0.18f, 0.16f, 1};
    }
    return deer;
}

std::shared_ptr<const engine::Mesh> MeshOf(const PartEntry& part) {
    switch (part.shape) {
        case PartShape::Box:
            return engine::Mesh::Box(part.size);
        case PartShape::Sphere:
            return engine::Mesh::Sphere(part.radius, 16, 10);
        // A capsule can't be shorter than its two round ends. Radius 0.3 with length 0.2 gives a
        // height of 0.6, which is a sphere. AddZoneCollider applies the same minimum, so that the
        // hit shape matches the mesh.
        case PartShape::Capsule:
            return engine::Mesh::Capsule(part.radius, std::max(part.length, 2 * part.radius), 16,
                                         8);
        case PartShape::Cylinder:
            return engine::Mesh::Cylinder(part.radius, part.length, 12);
        case PartShape::Cone:
            return engine::Mesh::Cone(part.radius, part.length, 12);
    }
    // Reached only by a value outside the enum, since each named shape returns above.
    return nullptr;
}

// The hit shape of a zone part: a capsule around the primitive, since the zones' components
// switch on a capsule.
void AddZoneCollider(engine::Object& object, const PartEntry& part) {
    // The collider goes on the part's own object, which AddPart has already placed and tilted, so
    // the sizes here are in the part's local space and the tilt needs no handling.
    auto& capsule = object.AddComponent<engine::CapsuleCollider>();
    switch (part.shape) {
        case PartShape::Sphere:
            capsule.radius = part.radius;
            capsule.height = 2 * part.radius;
            break;
        case PartShape::Capsule:
        case PartShape::Cylinder:
        case PartShape::Cone:
            capsule.radius = part.radius;
            capsule.height = std::max(part.length, 2 * part.radius);
            break;
        // The capsule runs along the box's longest side, and its radius is half the larger of the
        // other two. A box of 0.2 by 0.3 by 1.0 gets axis Z, radius 0.15 and height 1.0. The
        // height can't fall below the diameter, because the chosen side is the longest. On a tie X
        // wins over the others, and Z wins over Y.
        case PartShape::Box: {
            const Vector3 s = part.size;
            if (s.x >= s.y && s.x >= s.z) {
                capsule.axis = engine::CapsuleAxis::X;
                capsule.radius = std::max(s.y, s.z) / 2;
                capsule.height = s.x;
            } else if (s.z >= s.y) {
                capsule.axis = engine::CapsuleAxis::Z;
                capsule.radius = std::max(s.x, s.y) / 2;
                capsule.height = s.z;
            } else {
                // The y side is the longest here, so the axis is left at the collider's default,
                // as it is for the capsule, cylinder and cone above, whose length also runs along
                // y.
                capsule.radius = std::max(s.x, s.z) / 2;
                capsule.height = s.y;
            }
            break;
        }
    }
}

// What the builders share: the entry and its meshes, made once per species rather than per copy.
struct Built {
    // Entry and meshes go by index: partMeshes[i] belongs to entry.parts[i] and dropMeshes[i] to
    // entry.drops[i]. The builders rely on this, so the parts must not be reordered or filtered
    // after the meshes are made.
    SpeciesEntry entry;
    std::vector<std::shared_ptr<const engine::Mesh>> partMeshes;
    std::array<std::shared_ptr<const engine::Mesh>, 3> dropMeshes;
};

// The colour is passed separately from the part so that BuildAnimal can use the authored one and
// BuildCorpse a darkened one with the same shared mesh.
engine::Object& AddPart(engine::Object& parent, const PartEntry& part,
                        const std::shared_ptr<const engine::Mesh>& mesh, engine::Color color) {
    engine::Object& object = parent.CreateChild(part.name);
    object.transform().localPosition = part.at;
    object.transform().localRotation = engine::Quaternion::FromEuler(part.tilt);
    object.AddComponent<engine::MeshRenderer>(mesh, engine::Material{color, {}, {}});
    return object;
}

// Adds the root's components first and the parts after them, because the hit components on the
// parts take references to the damage manager and the root. `others` supplies the corpse and the
// drops; its animal template is not used here.
void BuildAnimal(const Built& built, engine::Object& root, const SpeciesTemplates& others) {
    const SpeciesEntry& species = built.entry;
    auto& damage = root.AddComponent<game::DamageManager>();
    auto& ai = root.AddComponent<animal_ai::AnimalAI>();
    root.AddComponent<outline_kit::Outline>().SetEnabled(false);
    auto& drops = root.AddComponent<game::pickup>();
    // Listed by the scene's tag registry while it lives: the hunt's readers find animals there.
    root.SetTag(game::kAnimalTag);
    root.AddComponent<Halvane::Quality::TagObject>();

    ai.kind = species.kind;
    ai.walkSpeed = species.walkSpeed;
    ai.runSpeed = species.runSpeed;
    ai.senseDistance = species.senseDistance;
    ai.giveUpDistance = species.giveUpDistance;
    ai.wanderRadius = species.wanderRadius;
    ai.attackDistance = species.attackDistance;
    ai.attackDamage = species.attackDamage;
    ai.attackInterval = species.attackInterval;
    ai.idleAnimations = {{kIdleClip, 1}};
    ai.nonCombatIdleClip = kIdleClip;

    drops.pickupitem.assign(others.drops.begin(), others.drops.end());
    damage.hp = species.hp;
    damage.deadbody = {others.corpse};
    // Without a "hitSound" the manager's list is left as it was, instead of being given an empty
    // clip name.
    if (!species.hitSound.empty()) damage.hitsound = {species.hitSound};
    damage.pre_anim_clips = {kIdleClip};
    damage.Enemy_data = ai.ref<animal_ai::AnimalAI>();
    damage.PickupItem = drops.ref<game::pickup>();

    for (std::size_t i = 0; i < species.parts.size(); ++i) {
        const PartEntry& part = species.parts[i];
        engine::Object& object = AddPart(root, part, built.partMeshes[i], part.color);
        // A part without a zone is finished at this point: it is drawn, but carries nothing that
        // can be hit.
        if (part.zone.empty()) continue;
        object.SetTag(part.zone);
        AddZoneCollider(object, part);
        // Can't be null: AddZoneCollider has just put a capsule on this object, whatever the
        // shape.
        auto* capsule = object.GetComponent<engine::CapsuleCollider>();
        object.AddComponent<game::HighlightDetect>().rootobj = root.ref();
        // Head and Body parts get a component that refers to the damage manager. A Flesh part gets
        // neither; it has its tag, its capsule and HighlightDetect's reference to the root.
        if (part.zone == "Head") {
            auto& head = object.AddComponent<game::Hit_Head>();
            head.damageManage = damage.ref<game::DamageManager>();
            head.col = capsule->ref<engine::CapsuleCollider>();
            head.headshot = true;
        } else if (part.zone == "Body") {
            auto& body = object.AddComponent<game::Hit_Body>();
            body.damageManage = damage.ref<game::DamageManager>();
            body.col = capsule->ref<engine::CapsuleCollider>();
            body.rootobj = root.ref();
        }
    }
}

// Multiplies each colour channel and keeps the alpha. The built-in deer's red of 0.58 becomes
// 0.406.
engine::Color Shade(engine::Color c) {
    return {c.r * kCorpseShade.r, c.g * kCorpseShade.g, c.b * kCorpseShade.b, c.a};
}

// The animal's parts lying on their side, darker, with nothing to hit.
void BuildCorpse(const Built& built, engine::Object& root) {
    root.AddComponent<game::EnemyDestroy>();
    engine::Object& carcass = root.CreateChild("Carcass");
    const engine::Quaternion onSide = engine::Quaternion::FromEuler(0, 0, 90);
    // The torso comes to rest on the ground under the root, whichever way the roll turns it.
    Vector3 torso{0, 0.3f, 0};
    float rest = 0.3f;
    // The first Body part counts as the torso; further ones are ignored. Without one, the values
    // set above stand in: a centre 0.3 up and a resting height of 0.3.
    for (const PartEntry& part : built.entry.parts) {
        if (part.zone == "Body") {
            torso = part.at;
            rest = part.shape == PartShape::Box ? part.size.y / 2 : part.radius;
            break;
        }
    }
    carcass.transform().localRotation = onSide;
    // The rotated torso offset is subtracted so that the torso's centre lands at x 0 and height
    // `rest`. For the built-in deer, the torso at height 1.05 with radius 0.28 ends with its
    // centre 0.28 above the root. Its z is left out of the offset, so the body keeps its place
    // along its length.
    carcass.transform().localPosition = Vector3{0, rest, 0} - onSide * Vector3{torso.x, torso.y, 0};
    // The parts hang under the carcass with their usual positions and tilts, so the one roll of
    // the parent lays the whole animal down. No tags or colliders are added.
    for (std::size_t i = 0; i < built.entry.parts.size(); ++i) {
        const PartEntry& part = built.entry.parts[i];
        AddPart(carcass, part, built.partMeshes[i], Shade(part.color));
    }
}

void BuildDrop(const Built& built, std::size_t index, engine::Object& root) {
    const PartEntry& drop = built.entry.drops[index];
    // The mesh sits on the root itself rather than on a child, so a drop takes its shape, sizes
    // and colour from the entry, while its place comes from whoever creates the copy.
    root.AddComponent<engine::MeshRenderer>(built.dropMeshes[index],
                                            engine::Material{drop.color, {}, {}});
    root.AddComponent<game::EnemyDestroy>();
}

// An unknown kind falls back to grazing, the same kind a row without "kind" gets, so a misspelling
// can't make an animal dangerous.
animal_ai::AnimalAI::Kind KindNamed(const std::string& name, const std::string& species) {
    if (name == "grazing") return animal_ai::AnimalAI::Kind::Grazing;
    if (name == "dangerous") return animal_ai::AnimalAI::Kind::Dangerous;
    engine::LogError("Species '" + species + "' has unknown kind '" + name + "'; it grazes");
    return animal_ai::AnimalAI::Kind::Grazing;
}

}  // namespace

engine::Result<std::vector<SpeciesEntry>> ReadSpeciesTable(std::string_view text) {
    const auto json = table::Parse(text, "animals.json");
    if (!json) return engine::Failure{json.error()};
    const auto rows = table::List(*json, "species", kMaxSpecies, "animals.json");
    if (!rows) return engine::Failure{rows.error()};
    std::vector<SpeciesEntry> table;
    std::size_t index = 0;
    for (const auto& row : **rows) {
        // The index advances for each row, including rows left out further down, so an error names
        // the row's place in the file and not its place in the finished table.
        const std::string where = "animals.json: " + table::Entry("species", index++, row);
        SpeciesEntry species;
        table::GetText(row, "name", species.name);
        // Set before "displayName" is read, so the plain name serves when the row gives no other.
        species.displayName = species.name;
        table::GetText(row, "displayName", species.displayName);
        std::string kind = "grazing";
        table::GetText(row, "kind", kind);
        species.kind = KindNamed(kind, species.name);
        table::GetText(row, "hitSound", species.hitSound);
        if (auto read = table::ReadFields(row, kSpeciesFields, species, where); !read) {
            return engine::Failure{read.error()};
        }
        // Stands in for a missing "ai" or "colors" object, so the same reading code runs in both
        // cases. It is static because it never changes and can serve each row and call.
        static const nlohmann::json kNone;
        const nlohmann::json* ai = table::Find(row, "ai");
        if (auto read =
                table::ReadFields(ai ? *ai : kNone, kSpeciesAiFields, species, where + ": \"ai\"");
            !read) {
            return engine::Failure{read.error()};
        }
        const nlohmann::json* colors = table::Find(row, "colors");
        const std::string palette = where + ": \"colors\"";
        const auto parts = table::List(row, "parts", kMaxParts, where);
        if (!parts) return engine::Failure{parts.error()};
        // Each row is either stored or refuses the table, so the number of parts stored so far is
        // also the index of the row being read.
        for (const auto& partRow : **parts) {
            const std::string at =
                where + ": " + table::Entry("part", species.parts.size(), partRow);
            auto part = ReadPart(partRow, colors ? *colors : kNone, at, palette);
            if (!part) return engine::Failure{part.error()};
            species.parts.push_back(std::move(*part));
        }
        // Only the first three drops are read; a longer list is reported, and costs nothing more.
        std::size_t drops = 0;
        // A missing "drops", or one that isn't a list, counts as none: it is reported below, and
        // the three default entries stay.
        if (const nlohmann::json* list = table::Find(row, "drops"); list && list->is_array()) {
            for (const auto& dropRow : *list) {
                if (drops < species.drops.size()) {
                    const std::string at = where + ": " + table::Entry("drop", drops, dropRow);
                    auto drop = ReadPart(dropRow, colors ? *colors : kNone, at, palette);
                    if (!drop) return engine::Failure{drop.error()};
                    species.drops[drops] = std::move(*drop);
                }
                // Counts the rows beyond the third too, so that the report gives the true length:
                // five rows fill three entries and log "lists 5 drops instead of 3". With two
                // rows, the last entry keeps its defaults.
                ++drops;
            }
        }
        if (drops != species.drops.size()) {
            engine::LogError("Species '" + species.name + "' lists " + std::to_string(drops) +
                             " drops instead of 3");
        }
        // Comes after all the fields have been read, so a nameless species with a number out of
        // range still refuses the table instead of being skipped.
        if (species.name.empty() || species.parts.empty()) {
            engine::LogError("Species table: a species without a name or parts is left out");
            continue;
        }
        Check(species);
        table.push_back(std::move(species));
    }
    // Also reached when each row was left out above. Refusing an empty result matters because
    // FindSpecies takes the first entry without checking.
    if (table.empty()) return engine::Failure{"animals.json: the species table holds no species"};
    return table;
}

std::vector<SpeciesEntry> LoadSpeciesTable() {
    return table::Load("animals.json", ReadSpeciesTable, "the game hunts one built-in deer",
                       std::vector<SpeciesEntry>{BuiltInDeer()});
}

// The table must not be empty, since the fallback is its first entry. The result refers into the
// table, so it is valid only while the table lives and is not changed. If two species share a
// name, the earlier one is found.
const SpeciesEntry& FindSpecies(const std::vector<SpeciesEntry>& table, const std::string& name) {
    for (const SpeciesEntry& species : table) {
        if (species.name == name) return species;
    }
    engine::LogError("No species '" + name + "'; the level hunts " + table.front().name);
    return table.front();
}

// The entry is copied into a shared record that each builder holds, so the caller's species may go
// away while the templates are still in use. Copies of an animal share these meshes instead of
// making their own.
SpeciesTemplates MakeSpeciesTemplates(const SpeciesEntry& species) {
    auto built = std::make_shared<Built>();
    built->entry = species;
    for (const PartEntry& part : species.parts) built->partMeshes.push_back(MeshOf(part));
    for (std::size_t i = 0; i < species.drops.size(); ++i) {
        built->dropMeshes[i] = MeshOf(species.drops[i]);
    }

    SpeciesTemplates templates;
    // The corpse and drops are filled in before the animal, because its builder copies `templates`
    // at the moment it is made. Set any later, they would be missing from that copy.
    templates.corpse =
        engine::Template(species.displayName + " Corpse",
                         [built](engine::Object& root) { BuildCorpse(*built, root); });
    for (std::size_t i = 0; i < templates.drops.size(); ++i) {
        // A drop without a name is called after the species, such as "Deer Drop". The index is
        // captured by value, so each builder keeps its own drop after the loop has moved on.
        templates.drops[i] = engine::Template(
            species.drops[i].name.empty() ? species.displayName + " Drop" : species.drops[i].name,
            [built, i](engine::Object& root) { BuildDrop(*built, i, root); });
    }
    // The animal's builder holds copies of the other templates: copies share one state.
    templates.animal = engine::Template(
        species.displayName,
        [built, others = templates](engine::Object& root) { BuildAnimal(*built, root, others); });
    return templates;
}

}  // namespace content
