/*
 * Keeps scene builders by name and numbers scenes as they are made; making an object is passed on
 * to the runtime, which owns it.
 */
#include "engine/scene.h"

#include "engine/runtime.h"

namespace engine {

void SceneRegistry::Register(std::string name, SceneBuilder builder) {
    // Registering a name again replaces its builder.
    builders_[std::move(name)] = std::move(builder);
}

const SceneBuilder* SceneRegistry::Find(const std::string& name) const {
    const auto found = builders_.find(name);
    return found == builders_.end() ? nullptr : &found->second;
}

std::vector<std::string> SceneRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : builders_) names.push_back(name);
    return names;
}

// Incrementing before the value is read gives the runtime's first scene serial 1.
Scene::Scene(std::string name, Runtime& runtime)
    : name_(std::move(name)), runtime_(runtime), loadSerial_(++runtime.scenesMade_) {}

Object& Scene::CreateObject(std::string name, Object* parent) {
    return runtime_.NewObject(std::move(name), *this, parent);
}

}  // namespace engine
