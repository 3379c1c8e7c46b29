/*
 * Builds five kinds of scenery from a few primitive meshes and hands them out as engine templates.
 * The constructor makes only the meshes; the first Find or All call fills the template map through
 * Make. Each recipe runs when its template builds a copy: Part hangs coloured meshes on children
 * of the root, while colliders and the optional marker go on the root itself.
 */
#include "content/decoration_kinds.h"

#include <utility>

#include "world/run_time_gen_obj.h"

namespace content {

namespace {

using engine::Vector3;

engine::Material Look(engine::Color color) {
    return engine::Material{color, {}, {}};
}

}  // namespace

DecorationKinds::DecorationKinds(Marker marker)
    : marker_(marker),
      trunk_(engine::Mesh::Cylinder(0.25f, 3.0f, 10)),
      needles_(engine::Mesh::Cone(1.6f, 3.2f, 12)),
      crown_(engine::Mesh::Sphere(2.0f, 14, 8)),
      rock_(engine::Mesh::Sphere(0.9f, 10, 6)),
      boulder_(engine::Mesh::Box({2.2f, 1.6f, 1.8f})),
      bush_(engine::Mesh::Sphere(0.8f, 10, 6)) {}

const engine::Template* DecorationKinds::Find(const std::string& kind) {
    // An empty map means Make hasn't run yet; it always adds kinds, so it runs once per set.
    if (templates_.empty()) Make();
    auto found = templates_.find(kind);
    // The pointer leads into this set's own map, so it must not be used after the set is gone; a
    // copied template may be.
    return found == templates_.end() ? nullptr : &found->second;
}

std::vector<engine::Template> DecorationKinds::All() {
    if (templates_.empty()) Make();
    std::vector<engine::Template> all;
    for (const auto& [kind, made] : templates_) all.push_back(made);
    return all;
}

void DecorationKinds::Add(const std::string& kind, const std::string& name,
                          std::function<void(engine::Object&)> build) {
    const bool marked = marker_ == Marker::Generated;
    // The recipe captures values and never `this`, which is what lets a template outlive the set.
    templates_[kind] = engine::Template(name, [kind, marked, build](engine::Object& root) {
        build(root);
        if (marked) root.AddComponent<Halvane::Quality::RunTimeGenObj>().templateName = kind;
    });
}

void DecorationKinds::Make() {
    const engine::Color bark{0.36f, 0.25f, 0.16f, 1};
    Add("pine", "Pine", [trunk = trunk_, needles = needles_, bark](engine::Object& root) {
        Trunk(root, trunk, bark);
        Part(root, "Needles Low", needles, {0, 4.0f, 0}, {1, 1, 1}, {0.16f, 0.36f, 0.18f, 1});
        Part(root, "Needles High", needles, {0, 5.8f, 0}, {0.7f, 0.8f, 0.7f},
             {0.18f, 0.4f, 0.2f, 1});
    });
    Add("oak", "Oak", [trunk = trunk_, crown = crown_, bark](engine::Object& root) {
        Trunk(root, trunk, bark);
        // The crown's radius of 2 scaled by 0.9 reaches 1.8 up and down from 4.2, so its underside
        // at 2.4 overlaps the trunk's top at 3.
        Part(root, "Crown", crown, {0, 4.2f, 0}, {1.1f, 0.9f, 1.1f}, {0.24f, 0.45f, 0.2f, 1});
    });
    Add("rock", "Rock", [rock = rock_](engine::Object& root) {
        Part(root, "Stone", rock, {0, 0.3f, 0}, {1.2f, 0.7f, 1.0f}, {0.5f, 0.5f, 0.48f, 1});
        auto& hit = root.AddComponent<engine::SphereCollider>();
        hit.center = {0, 0.3f, 0};
        // The collider is on the unscaled root, so one radius stands in for the flattened stone,
        // whose half-sizes are 1.08, 0.63 and 0.9.
        hit.radius = 0.75f;
    });
    Add("boulder", "Boulder", [boulder = boulder_](engine::Object& root) {
        Part(root, "Stone", boulder, {0, 0.7f, 0}, {1, 1, 1}, {0.45f, 0.44f, 0.42f, 1});
        auto& hit = root.AddComponent<engine::BoxCollider>();
        hit.center = {0, 0.7f, 0};
        // Matches the boulder mesh's size in the constructor; change both together, or shots will
        // disagree with what is drawn.
        hit.size = {2.2f, 1.6f, 1.8f};
    });
    Add("bush", "Bush", [bush = bush_](engine::Object& root) {
        // Animals show through bushes: no collider, so the aim ray passes.
        Part(root, "Leaves", bush, {0, 0.5f, 0}, {1.2f, 0.8f, 1.2f}, {0.2f, 0.42f, 0.16f, 1});
    });
}

void DecorationKinds::Trunk(engine::Object& root, const std::shared_ptr<const engine::Mesh>& trunk,
                            engine::Color bark) {
    Part(root, "Trunk", trunk, {0, 1.5f, 0}, {1, 1, 1}, bark);
    // Trees stop the aim ray: an animal behind a trunk can't be shot through it.
    auto& hit = root.AddComponent<engine::CapsuleCollider>();
    hit.center = {0, 1.5f, 0};
    // Slightly wider than the drawn trunk's 0.25. Needles and crowns get no collider, so only the
    // trunk blocks aim.
    hit.radius = 0.3f;
    hit.height = 3.0f;
}

void DecorationKinds::Part(engine::Object& root, std::string name,
                           const std::shared_ptr<const engine::Mesh>& mesh, Vector3 at,
                           Vector3 scale, engine::Color color) {
    engine::Object& part = root.CreateChild(std::move(name));
    part.transform().localPosition = at;
    part.transform().localScale = scale;
    part.AddComponent<engine::MeshRenderer>(mesh, Look(color));
}

}  // namespace content
