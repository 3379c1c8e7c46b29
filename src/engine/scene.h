#pragma once
// Scenes: named sets of objects built by a registered builder. Loading takes effect between
// frames; see Runtime for the loading calls.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/handle.h"

namespace engine {

class Object;
class Runtime;
class Scene;

// Fills a fresh scene with its objects. Callbacks of the objects it makes wait until the builder
// has returned, so a builder may set fields freely after adding components.
using SceneBuilder = std::function<void(Scene&)>;

class SceneRegistry {
  public:
    void Register(std::string name, SceneBuilder builder);
    const SceneBuilder* Find(const std::string& name) const;
    bool Has(const std::string& name) const { return Find(name) != nullptr; }
    std::vector<std::string> Names() const;

  private:
    std::map<std::string, SceneBuilder> builders_;
};

class Scene {
  public:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // Which of the runtime's scenes this is, counted from 1 as they are made. A scene loaded in
    // place of another of the same name can take its memory, and so its address, but never its
    // serial: this tells a reloaded screen from the one it replaced.
    std::uint64_t loadSerial() const { return loadSerial_; }
    Runtime& runtime() const { return runtime_; }
    bool isLoaded() const { return loaded_; }
    // True while the builder runs.
    bool isBuilding() const { return building_; }

    // Makes an active object in this scene, at its root or under `parent`.
    Object& CreateObject(std::string name, Object* parent = nullptr);

    const std::vector<Object*>& roots() const { return roots_; }

  private:
    friend class Runtime;
    friend class Object;
    friend class Template;

    Scene(std::string name, Runtime& runtime);

    std::string name_;
    Runtime& runtime_;
    std::uint64_t loadSerial_;
    std::vector<Object*> roots_;
    bool loaded_ = false;
    bool building_ = false;
    bool unloadRequested_ = false;
    bool storesTemplates_ = false;  // the runtime's store of template prototypes
    // Objects the builder asked to keep across loads; they move once the scene is woken.
    std::vector<Ref<Object>> keepAfterBuild_;
};

enum class LoadMode { Single, Additive };

// An asynchronous scene load. Progress climbs to 0.9 while the scene is prepared; with activation
// held back it stops there and later asynchronous loads wait behind it. Set allowActivation to
// let it finish: the switch then happens at the end of a frame and isDone turns true.
class SceneLoad {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowActivation() const { return allowActivation_; }
    void SetAllowActivation(bool allow) { allowActivation_ = allow; }
    const std::string& sceneName() const { return sceneName_; }

  private:
    friend class Runtime;
    std::string sceneName_;
    LoadMode mode_ = LoadMode::Single;
    float progress_ = 0;
    bool done_ = false;
    bool allowActivation_ = true;
};

}  // namespace engine
