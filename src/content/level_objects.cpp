/*
 * Sets a level's decoration on the ground and has it generated when the starter component is
 * created. The table is loaded, its heights are made world heights, and the generator on the same
 * object is given the list and the templates before it is told to generate. If the table asks for
 * it and something was generated, an appearance manager is added and run through its list at once.
 */
#include "content/level_objects.h"

#include "content/decoration_kinds.h"
#include "content/level_decoration.h"
#include "world/level_objects_handler.h"
#include "world/obj_appearance_manager.h"

namespace content {

namespace {

Halvane::Quality::LevelObjectsData OnTheGround(const LevelDecorationTable& table,
                                               const engine::TerrainCollider* ground) {
    Halvane::Quality::LevelObjectsData data;
    data.list.reserve(table.objects.size());
    for (const DecorationObjectEntry& entry : table.objects) {
        engine::Vector3 at = entry.position;
        // The table's y is a height above the ground: 2 over ground at 15 gives 17. With no ground
        // it is used as it stands.
        if (ground) at.y += ground->SampleHeight(at.x, at.z);
        data.list.push_back(
            {at, entry.scale, entry.rotation, entry.templateName, entry.objectName});
    }
    return data;
}

}  // namespace

void LevelObjectsStart::OnCreated() {
    auto* generator = object().GetComponent<Halvane::Quality::LevelObjectsHandler>();
    if (!generator) return;
    const auto shared = LoadLevelDecoration(level);
    const LevelDecorationTable& table = *shared;
    if (table.objects.empty()) return;
    generator->listData = OnTheGround(table, ground.Get());
    generator->templatesToGenerate = DecorationKinds(DecorationKinds::Marker::Generated).All();
    generator->generateObjects(true);
    // Nothing generated (memory short): nothing to show by distance.
    if (!table.managed || object().children().empty()) return;

    // Made after the generation: the manager collects the markers that are on when it is made.
    engine::Object& holder = object().CreateChild("ObjAppearanceManager");
    auto& manager = holder.AddComponent<Halvane::Quality::ObjAppearanceManager>();
    manager.distanceFromPlayer = table.distance;
    manager.processOneFrame = table.perCheck;
    manager.player = player;
    // `perCheck` counts one less than a check examines, so 100 means 101, and 250 markers take
    // three calls (from 0, 101 and 202). The added one also keeps the step above zero when the
    // table says 0, without which the loop would not end.
    const std::size_t perCheck = static_cast<std::size_t>(table.perCheck) + 1;
    for (std::size_t seen = 0; seen < manager.list.size(); seen += perCheck) manager.Examine();
}

void AddLevelObjects(engine::Scene& scene, std::size_t level,
                     engine::Ref<engine::TerrainCollider> ground,
                     engine::Ref<engine::Object> player) {
    engine::Object& holder = scene.CreateObject("LevelObjects");
    holder.AddComponent<Halvane::Quality::LevelObjectsHandler>();
    // On the generator's own object, as OnCreated looks for the generator there.
    auto& start = holder.AddComponent<LevelObjectsStart>();
    start.level = level;
    start.ground = std::move(ground);
    start.player = std::move(player);
}

}  // namespace content
