#include "engine/runtime.h"

#include <algorithm>
#include <atomic>

#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/random.h"

namespace engine {

namespace {
Runtime* gCurrent = nullptr;
std::atomic<std::uint64_t> gGeneration{0};
constexpr double kSmoothing = 0.2;  // weight of the newest frame in the smoothed frame delta
}  // namespace

Runtime::Runtime(Clock& clock, RuntimeOptions options)
    : clock_(clock),
      time_(clock),
      scheduler_(time_),
      application_(options.app),
      random_(std::make_unique<Random>(options.seed)) {
    if (gCurrent) LogError("A second runtime was made while another one runs");
    gCurrent = this;
    ++gGeneration;
    std::filesystem::path folder = options.app.dataFolder;
    if (folder.empty()) {
        LogWarning("No data folder was given; preferences are kept in the working folder");
        folder = ".";
    }
    preferences_ = std::make_unique<PreferenceStore>(folder / options.preferenceFileName);
    scenes_.push_back(std::unique_ptr<Scene>(new Scene("KeptAcrossLoads", *this)));
    keptScene_ = scenes_.back().get();
    keptScene_->loaded_ = true;
    // Objects made before any scene is loaded land in an empty first scene.
    scenes_.push_back(std::unique_ptr<Scene>(new Scene("Untitled", *this)));
    activeScene_ = scenes_.back().get();
    activeScene_->loaded_ = true;
}

Runtime::~Runtime() {
    for (auto& scene : scenes_) UnloadNow(*scene);
    if (gCurrent == this) gCurrent = nullptr;
}

Runtime& Runtime::Current() { return *gCurrent; }
Runtime* Runtime::CurrentOrNull() { return gCurrent; }
std::uint64_t Runtime::Generation() { return gGeneration.load(); }

// ---- Objects and components

Object& Runtime::CreateObject(std::string name) {
    return NewObject(std::move(name), *activeScene_, nullptr);
}

Object& Runtime::NewObject(std::string name, Scene& scene, Object* parent) {
    objects_.push_back(std::unique_ptr<Object>(new Object(std::move(name), scene)));
    Object& object = *objects_.back();
    scene.roots_.push_back(&object);
    if (parent) object.SetParent(parent);
    return object;
}

void Runtime::Register(Component& component) {
    component.registryIndex_ = components_.size();
    components_.push_back(&component);
}

void Runtime::Awaken(Component& component) {
    if (!component.created_) {
        component.created_ = true;
        component.OnCreated();
    }
    if (component.enabled_ && !component.enabledCalled_ && !component.destroyRequested_ &&
        component.object().activeInHierarchy()) {
        EnableComponent(component);
    }
}

void Runtime::EnableComponent(Component& component) {
    if (component.enabledCalled_) return;
    component.enabledCalled_ = true;
    if (!component.started_ && !component.awaitingFirstFrame_) {
        component.awaitingFirstFrame_ = true;
        awaitingFirstFrame_.push_back(&component);
    }
    component.OnEnabled();
}

void Runtime::DisableComponent(Component& component) {
    if (!component.enabledCalled_) return;
    component.enabledCalled_ = false;
    component.OnDisabled();
}

void Runtime::ActivateHierarchy(Object& object) {
    if (!object.activeInHierarchy()) return;
    // Callbacks may add components or children; those added to an active object wake at once.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Awaken(*object.components_[i]);
    }
    const auto children = object.children_;
    for (Object* child : children) {
        if (child->activeSelf_) ActivateHierarchy(*child);
    }
}

void Runtime::DeactivateHierarchy(Object& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        DisableComponent(component);
        scheduler_.StopOwnedBy(&component);
    }
    const auto children = object.children_;
    for (Object* child : children) {
        if (child->activeSelf_) DeactivateHierarchy(*child);
    }
}

void Runtime::Destroy(Object& object) {
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    pendingDestroy_.push_back(object.ref());
}

void Runtime::Destroy(Component& component) {
    if (component.destroyRequested_) return;
    component.destroyRequested_ = true;
    pendingComponentDestroy_.push_back(component.ref());
}

void Runtime::Destroy(Object& object, double delay) {
    Ref<Object> target = object.ref();
    scheduler_.CallAfter(
        delay,
        [this, target] {
            if (Object* alive = target.Get()) Destroy(*alive);
        },
        nullptr, nullptr);
}

void Runtime::DestroyImmediately(Object& object) { DestroyNow(object); }

void Runtime::DestroyNow(Object& object) {
    if (!object.liveness_->alive) return;
    // Callbacks first, parents before children, while the whole hierarchy still exists.
    std::vector<Object*> hierarchy{&object};
    for (std::size_t i = 0; i < hierarchy.size(); ++i) {
        hierarchy.insert(hierarchy.end(), hierarchy[i]->children_.begin(),
                         hierarchy[i]->children_.end());
    }
    for (Object* member : hierarchy) {
        member->destroyRequested_ = true;
        for (std::size_t i = 0; i < member->components_.size(); ++i) {
            Component& component = *member->components_[i];
            component.destroyRequested_ = true;
            DisableComponent(component);
            if (component.created_) {
                component.created_ = false;
                component.OnDestroyed();
            }
        }
    }
    // Then the hierarchy goes, detached from its parent or scene.
    auto& siblings = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
    for (Object* member : hierarchy) {
        for (auto& component : member->components_) DestroyComponentNow(*component);
        member->components_.clear();
        member->liveness_->alive = false;
    }
    std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return !o->liveness_->alive; });
}

// Forgets a component whose callbacks have run; its memory goes with its owner's list.
void Runtime::DestroyComponentNow(Component& component) {
    scheduler_.StopOwnedBy(&component);
    scheduler_.StopCallsOf(&component);
    component.liveness_->alive = false;
    if (component.registryIndex_ < components_.size() &&
        components_[component.registryIndex_] == &component) {
        components_[component.registryIndex_] = nullptr;
        hasDeadComponents_ = true;
    }
    std::erase(awaitingFirstFrame_, &component);
    std::replace(firstFrameBatch_.begin(), firstFrameBatch_.end(), &component,
                 static_cast<Component*>(nullptr));
}

void Runtime::KeepAcrossLoads(Object& object) {
    if (object.parent_) {
        LogWarning("Only root objects can be kept across scene loads: '" + object.name_ + "'");
        return;
    }
    if (object.scene_ == keptScene_) return;
    auto& roots = object.scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &object), roots.end());
    keptScene_->roots_.push_back(&object);
    std::vector<Object*> pending{&object};
    while (!pending.empty()) {
        Object* member = pending.back();
        pending.pop_back();
        member->scene_ = keptScene_;
        pending.insert(pending.end(), member->children_.begin(), member->children_.end());
    }
}

// ---- Scenes

void Runtime::LoadScene(const std::string& name, LoadMode mode) {
    if (!sceneRegistry_.Has(name)) {
        LogError("Scene '" + name + "' couldn't be loaded because it is not registered");
        return;
    }
    pendingLoads_.push_back({name, mode});
}

std::shared_ptr<SceneLoad> Runtime::LoadSceneAsync(const std::string& name, LoadMode mode) {
    if (!sceneRegistry_.Has(name)) {
        LogError("Scene '" + name + "' couldn't be loaded because it is not registered");
        return nullptr;
    }
    auto load = std::make_shared<SceneLoad>();
    load->sceneName_ = name;
    load->mode_ = mode;
    asyncLoads_.push_back(load);
    return load;
}

void Runtime::UnloadScene(Scene& scene) { scene.unloadRequested_ = true; }

std::vector<Scene*> Runtime::loadedScenes() const {
    std::vector<Scene*> loaded;
    for (const auto& scene : scenes_) {
        if (scene.get() != keptScene_ && scene->loaded_) loaded.push_back(scene.get());
    }
    return loaded;
}

void Runtime::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
    sceneLoadedListeners_.push_back(std::move(listener));
}

void Runtime::UnloadNow(Scene& scene) {
    while (!scene.roots_.empty()) DestroyNow(*scene.roots_.back());
    scene.loaded_ = false;
}

void Runtime::BuildScene(const std::string& name, LoadMode mode) {
    const SceneBuilder* builder = sceneRegistry_.Find(name);
    if (!builder) return;
    if (mode == LoadMode::Single) {
        // The old scenes go first: their objects are disabled and destroyed before the new
        // scene's objects are created.
        for (auto& scene : scenes_) {
            if (scene.get() != keptScene_) UnloadNow(*scene);
        }
        std::erase_if(scenes_, [this](const std::unique_ptr<Scene>& scene) {
            return scene.get() != keptScene_ && !scene->loaded_;
        });
        activeScene_ = nullptr;
    }
    scenes_.push_back(std::unique_ptr<Scene>(new Scene(name, *this)));
    Scene& scene = *scenes_.back();
    if (!activeScene_) activeScene_ = &scene;
    scene.building_ = true;
    (*builder)(scene);
    scene.building_ = false;
    scene.loaded_ = true;
    const auto roots = scene.roots_;
    for (Object* root : roots) {
        if (root->liveness_->alive && root->activeSelf_) ActivateHierarchy(*root);
    }
    const auto listeners = sceneLoadedListeners_;
    for (const auto& listener : listeners) listener(scene);
}

void Runtime::AdvanceAsyncLoads() {
    if (asyncLoads_.empty()) return;
    // Only the first load progresses; the others wait behind it, also while it is held.
    SceneLoad& load = *asyncLoads_.front();
    if (asyncFramesSpent_ < asyncLoadFrames_) ++asyncFramesSpent_;
    load.progress_ = 0.9f * static_cast<float>(asyncFramesSpent_) /
                     static_cast<float>(asyncLoadFrames_);
    if (asyncFramesSpent_ < asyncLoadFrames_ || !load.allowActivation_) return;
    auto finished = asyncLoads_.front();
    asyncLoads_.erase(asyncLoads_.begin());
    asyncFramesSpent_ = 0;
    BuildScene(finished->sceneName_, finished->mode_);
    finished->progress_ = 1.0f;
    finished->done_ = true;
}

void Runtime::SwitchScenes() {
    for (auto& scene : scenes_) {
        if (scene->unloadRequested_) UnloadNow(*scene);
    }
    std::erase_if(scenes_, [this](const std::unique_ptr<Scene>& scene) {
        const bool gone = scene.get() != keptScene_ && !scene->loaded_;
        if (gone && activeScene_ == scene.get()) activeScene_ = nullptr;
        return gone;
    });
    const auto loads = std::move(pendingLoads_);
    pendingLoads_.clear();
    for (const auto& load : loads) BuildScene(load.name, load.mode);
    if (!activeScene_) {
        const auto loaded = loadedScenes();
        if (!loaded.empty()) {
            activeScene_ = loaded.front();
        } else {
            scenes_.push_back(std::unique_ptr<Scene>(new Scene("Untitled", *this)));
            activeScene_ = scenes_.back().get();
            activeScene_->loaded_ = true;
        }
    }
}

// ---- Frame

template <class Callback>
void Runtime::ForEachLiveComponent(Callback callback) {
    // Components added during the pass wait for the next frame; destroyed ones read as null.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = components_[i];
        if (component && component->enabledCalled_ && component->started_) callback(*component);
    }
}

void Runtime::Step() {
    // Clocks are sampled once, at the start of the frame.
    const double now = time_.RealTimeSinceStart();
    time_.unscaledFrameDelta_ = now - time_.unscaledTime_;
    time_.unscaledTime_ = now;
    ++time_.frameCount_;
    time_.frameDelta_ = std::min(time_.unscaledFrameDelta_, Time::kMaxFrameDelta) * time_.timeScale_;
    time_.time_ += time_.frameDelta_;
    time_.smoothedFrameDelta_ =
        time_.frameCount_ == 1
            ? time_.frameDelta_
            : time_.smoothedFrameDelta_ + (time_.frameDelta_ - time_.smoothedFrameDelta_) * kSmoothing;

    // First-frame calls of the components enabled since the last frame began.
    firstFrameBatch_.swap(awaitingFirstFrame_);
    for (std::size_t i = 0; i < firstFrameBatch_.size(); ++i) {
        Component* component = firstFrameBatch_[i];
        if (!component) continue;
        component->awaitingFirstFrame_ = false;
        if (component->enabledCalled_ && !component->started_) {
            component->started_ = true;
            component->OnFirstFrame();
        }
    }
    firstFrameBatch_.clear();

    // Physics consumes the frame's scaled time in fixed steps, so none run at time scale 0.
    const double frameTime = time_.time_;
    const double frameDelta = time_.frameDelta_;
    while (time_.physicsTime_ + Time::kPhysicsStep <= frameTime + 1e-9) {
        time_.physicsTime_ += Time::kPhysicsStep;
        time_.time_ = time_.physicsTime_;
        time_.frameDelta_ = Time::kPhysicsStep;
        ForEachLiveComponent([](Component& c) { c.OnPhysicsStep(); });
    }
    time_.time_ = frameTime;
    time_.frameDelta_ = frameDelta;

    ForEachLiveComponent([](Component& c) { c.OnFrame(); });
    // Routines and delayed calls resume after the every-frame callbacks.
    scheduler_.Poll();
    ForEachLiveComponent([](Component& c) { c.OnLateFrame(); });
    ForEachLiveComponent([](Component& c) { c.OnInterfaceDraw(); });
    // Last, because anything earlier in the frame may still use what is destroyed here.
    FinishFrame();
}

void Runtime::FinishFrame() {
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        // Destruction callbacks may request more destruction; it happens in this same pass.
        auto objects = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (const auto& requested : objects) {
            // Gone already when a destroyed parent took it along.
            if (Object* object = requested.Get()) DestroyNow(*object);
        }
        auto components = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (const auto& reference : components) {
            Component* requested = reference.Get();
            if (!requested) continue;
            Object& owner = requested->object();
            DisableComponent(*requested);
            if (requested->created_) requested->OnDestroyed();
            DestroyComponentNow(*requested);
            std::erase_if(owner.components_,
                          [&](const auto& c) { return c.get() == requested; });
        }
    }
    AdvanceAsyncLoads();
    SwitchScenes();
    CompactComponents();
}

void Runtime::CompactComponents() {
    if (!hasDeadComponents_) return;
    std::erase(components_, static_cast<Component*>(nullptr));
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = i;
    hasDeadComponents_ = false;
}

void Runtime::SetAppPaused(bool paused) {
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = components_[i];
        if (component && component->created_ && component->object().activeInHierarchy()) {
            component->OnAppPause(paused);
        }
    }
    if (paused) preferences_->Save();
}

void Runtime::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    preferences_->Save();
}

}  // namespace engine
