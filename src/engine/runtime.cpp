#include "engine/runtime.h"

#include "engine/callback_guard.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/spatial/physics_world.h"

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
      random_(std::make_unique<Random>(options.seed)),
      physics_(std::make_unique<PhysicsWorld>()),
      web_(std::make_unique<WebClient>(clock)) {
    if (gCurrent) LogError("A second runtime was made while another one runs");
    gCurrent = this;
    generation_ = ++gGeneration;
    std::filesystem::path folder = options.app.dataFolder;
    if (folder.empty()) {
        LogWarning("No data folder was given; preferences are kept in the working folder");
        folder = ".";
    }
    preferences_ = std::make_unique<PreferenceStore>(folder / options.preferenceFileName);
    scenes_.push_back(std::unique_ptr<Scene>(new Scene("KeptAcrossLoads", *this)));
    keptScene_ = scenes_.back().get();
    keptScene_->loaded_ = true;
    templateStore_.reset(new Scene("Templates", *this));
    templateStore_->building_ = true;
    templateStore_->storesTemplates_ = true;
    // Objects made before any scene is loaded land in an empty first scene.
    scenes_.push_back(std::unique_ptr<Scene>(new Scene("Untitled", *this)));
    activeScene_ = scenes_.back().get();
    activeScene_->loaded_ = true;
}

Runtime::~Runtime() {
    for (auto& scene : scenes_) UnloadNow(*scene);
    UnloadNow(*templateStore_);
    ReleaseDead();
    if (gCurrent == this) gCurrent = nullptr;
}

Runtime& Runtime::Current() {
    if (!gCurrent) {
        // Reached from a service's Instance() or a scene change made outside any run: a program
        // or test that never made its runtime, or still holds a service of one that has ended.
        constexpr const char* kMistake =
            "No engine runtime exists: make an engine::Runtime before reaching a service or "
            "loading a scene, and keep it for as long as they are used";
        LogError(kMistake);
        throw std::logic_error(kMistake);
    }
    return *gCurrent;
}
Runtime* Runtime::CurrentOrNull() {
    return gCurrent;
}
std::uint64_t Runtime::Generation() {
    return gGeneration.load();
}

// ---- Objects and components

Object& Runtime::CreateObject(std::string name) {
    return NewObject(std::move(name), *activeScene_, nullptr);
}

Object& Runtime::NewObject(std::string&& name, Scene& scene, Object* parent) {
    objects_.push_back(std::unique_ptr<Object>(new Object(std::move(name), scene)));
    Object& object = *objects_.back();
    scene.roots_.push_back(&object);
    if (parent) object.SetParent(parent);
    return object;
}

void Runtime::Register(Component& component) {
    component.registryIndex_ = components_.size();
    components_.push_back(&component);
    component.listed_ = true;
    if (!component.appPauseNotUsed_) appPauseListeners_.push_back(&component);
    detail::ClassAnswers* answers = component.classAnswers_;
    if (!answers) {
        // Made otherwise than as exactly its class: nothing is known of it, so every list asks.
        for (const auto& list : typeLists_) {
            if (list && list->isA(component)) list->members.push_back(&component);
        }
        return;
    }
    // A list made since the class was last registered may be one it belongs to.
    if (answers->listedInRun != generation_ || answers->listsKnown != typeListsMade_) {
        answers->listedIn.clear();
        for (std::size_t slot = 0; slot < typeLists_.size(); ++slot) {
            const auto& list = typeLists_[slot];
            if (list && list->isA(component)) answers->listedIn.push_back(slot);
        }
        answers->listedInRun = generation_;
        answers->listsKnown = typeListsMade_;
    }
    for (const std::size_t slot : answers->listedIn) {
        typeLists_[slot]->members.push_back(&component);
    }
}

Runtime::TypeList& Runtime::TypeListOf(std::size_t slot, bool (*isA)(Component&)) const {
    if (slot >= typeLists_.size()) typeLists_.resize(slot + 1);
    std::unique_ptr<TypeList>& list = typeLists_[slot];
    if (!list) {
        list = std::make_unique<TypeList>(TypeList{isA, {}});
        ++typeListsMade_;
        for (Component* component : components_) {
            if (component && isA(*component)) list->members.push_back(component);
        }
    }
    return *list;
}

bool Runtime::IsAwake(const Object& object) {
    return object.alive() && !object.destroying_ && object.activeInHierarchy();
}

void Runtime::Awaken(Component& component) {
    if (!component.created_ && !component.destroyRequested_) {
        component.created_ = true;
        Guarded(component, "OnCreated", [&] { component.OnCreated(); });
    }
    // OnCreated may have disabled, deactivated or destroyed what it belongs to.
    if (component.enabled_ && !component.enabledCalled_ && !component.destroyRequested_ &&
        IsAwake(component.object())) {
        EnableComponent(component);
    }
}

void Runtime::EnableComponent(Component& component) {
    if (component.enabledCalled_) return;
    component.enabledCalled_ = true;
    // One that has not had its first frame joins the passes then.
    if (component.started_) JoinPasses(component);
    if (!component.started_ && !component.awaitingFirstFrame_) {
        component.awaitingFirstFrame_ = true;
        awaitingFirstFrame_.push_back(&component);
    }
    Guarded(component, "OnEnabled", [&] { component.OnEnabled(); });
}

void Runtime::DisableComponent(Component& component) {
    if (!component.enabledCalled_) return;
    component.enabledCalled_ = false;
    LeavePasses(component);
    Guarded(component, "OnDisabled", [&] { component.OnDisabled(); });
}

void Runtime::ActivateHierarchy(Object& object) {
    const auto awake = [&object] { return IsAwake(object); };
    // Callbacks may add components (woken here too), or deactivate or destroy the object, which
    // ends the pass at once.
    for (std::size_t i = 0; i < object.components_.size() && awake(); ++i) {
        Awaken(*object.components_[i]);
    }
    // A copy, since callbacks may move children away; those moved are no longer this pass's.
    const ChildrenSnapshot children(walkedChildren_, object);
    for (std::size_t i = children.begin; i < children.end; ++i) {
        if (!awake()) return;
        Object* child = walkedChildren_[i];
        if (child->parent_ == &object && child->activeSelf_) ActivateHierarchy(*child);
    }
}

void Runtime::DeactivateHierarchy(Object& object) {
    if (!object.alive()) return;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        DisableComponent(component);
        if (component.mayHaveScheduled_) scheduler_.StopOwnedBy(&component);
        // A disable callback that activated the object again has the last word.
        if (object.activeInHierarchy()) return;
    }
    const ChildrenSnapshot children(walkedChildren_, object);
    for (std::size_t i = children.begin; i < children.end; ++i) {
        Object* child = walkedChildren_[i];
        if (child->parent_ == &object && child->activeSelf_) DeactivateHierarchy(*child);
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

void Runtime::DestroyAfterScaled(Object& object, double delay) {
    if (delay <= 0) {
        Destroy(object);
        return;
    }
    Ref<Object> target = object.ref();
    scheduler_.CallAfterScaled(
        delay,
        [this, target] {
            if (Object* alive = target.Get()) Destroy(*alive);
        },
        nullptr, nullptr);
}

void Runtime::DestroyImmediately(Object& object) {
    DestroyNow(object);
}

void Runtime::DestroyNow(Object& object) {
    if (!object.alive() || object.destroying_) return;
    // Callbacks first, parents before children, while the whole hierarchy still exists. A
    // member's children are gathered after its callbacks, so children they make go too.
    std::vector<Object*> hierarchy{&object};
    object.destroying_ = true;
    for (std::size_t i = 0; i < hierarchy.size(); ++i) {
        Object& member = *hierarchy[i];
        member.destroyRequested_ = true;
        for (std::size_t c = 0; c < member.components_.size(); ++c) {
            Component& component = *member.components_[c];
            component.destroyRequested_ = true;
            DisableComponent(component);
            if (component.created_) {
                component.created_ = false;
                Guarded(component, "OnDestroyed", [&] { component.OnDestroyed(); });
            }
        }
        for (Object* child : member.children_) {
            // One being destroyed already is its own destruction's business.
            if (child->destroying_) continue;
            child->destroying_ = true;
            hierarchy.push_back(child);
        }
    }
    // Then the hierarchy goes. Links into it from outside are cut; links inside it go with it.
    for (Object* member : hierarchy) {
        if (!member->parent_) {
            // A whole scene goes from its last root to its first.
            Object::Unlist(member->scene_->roots_, *member);
        } else if (!member->parent_->destroying_) {
            std::erase(member->parent_->children_, member);
        }
        for (auto& component : member->components_) {
            DestroyComponentNow(*component);
            Bury(std::move(component));
        }
        member->components_.clear();
        member->MarkDead();
    }
    hasDeadObjects_ = true;
}

// Takes a component whose callbacks have run out of the frame and the scheduler.
void Runtime::DestroyComponentNow(Component& component) {
    if (component.mayHaveScheduled_) {
        scheduler_.StopOwnedBy(&component);
        scheduler_.StopCallsOf(&component);
    }
    component.MarkDead();
    if (component.registryIndex_ < components_.size() &&
        components_[component.registryIndex_] == &component) {
        components_[component.registryIndex_] = nullptr;
        component.listed_ = false;
        hasDeadComponents_ = true;
    }
    if (component.awaitingFirstFrame_) {
        std::erase(awaitingFirstFrame_, &component);
        std::replace(firstFrameBatch_.begin(), firstFrameBatch_.end(), &component,
                     static_cast<Component*>(nullptr));
    }
}

void Runtime::Bury(std::unique_ptr<Component> component) {
    component->MarkDead();
    deadComponents_.push_back(std::move(component));
}

void Runtime::ReleaseDead() {
    // Components first: their destructors may still look at their object.
    deadComponents_.clear();
    if (!hasDeadObjects_) return;
    std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return !o->alive(); });
    hasDeadObjects_ = false;
}

void Runtime::KeepAcrossLoads(Object& object) {
    if (object.parent_) {
        LogWarning("Only root objects can be kept across scene loads: '" + object.name_ +
                   "'; detach it first");
        return;
    }
    if (object.scene_ == keptScene_ || !object.alive()) return;
    if (object.scene_->building_) {
        // Moving it now would wake it before the rest of its scene.
        object.scene_->keepAfterBuild_.push_back(object.ref());
        return;
    }
    std::erase(object.scene_->roots_, &object);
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

void Runtime::UnloadScene(Scene& scene) {
    scene.unloadRequested_ = true;
}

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
    // Destruction callbacks may make objects in this scene; they go too.
    while (!scene.roots_.empty()) DestroyNow(*scene.roots_.back());
    scene.loaded_ = false;
}

void Runtime::BuildScene(const std::string& name, LoadMode mode) {
    const SceneBuilder* builder = sceneRegistry_.Find(name);
    if (!builder) return;
    // The run ends with this frame: a stop asked for leaves the scenes as they are.
    if (application_.StopRequested()) {
        LogInfo("Scene not built, as a stop was asked for: " + name);
        return;
    }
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
    // A builder that a stop cut short left the scene half built: none of it wakes, and it goes.
    if (application_.StopRequested()) {
        LogInfo("Scene build stopped, as a stop was asked for: " + name);
        UnloadNow(scene);
        if (activeScene_ == &scene) activeScene_ = nullptr;
        std::erase_if(scenes_, [&scene](const auto& owned) { return owned.get() == &scene; });
        EnsureActiveScene();
        return;
    }
    scene.loaded_ = true;
    // Every object is created and enabled before anything hears that the scene is loaded.
    const auto roots = scene.roots_;
    for (Object* root : roots) {
        // Waking is idempotent, so a root moved under another one meanwhile is safe to visit.
        if (root->alive() && root->activeInHierarchy()) ActivateHierarchy(*root);
    }
    const auto kept = std::move(scene.keepAfterBuild_);
    scene.keepAfterBuild_.clear();
    for (const auto& reference : kept) {
        if (Object* object = reference.Get()) KeepAcrossLoads(*object);
    }
    const auto listeners = sceneLoadedListeners_;
    for (const auto& listener : listeners) listener(scene);
}

void Runtime::AdvanceAsyncLoads() {
    if (asyncLoads_.empty()) return;
    // Only the first load progresses; the others wait behind it, also while it is held.
    SceneLoad& load = *asyncLoads_.front();
    if (asyncFramesSpent_ < asyncLoadFrames_) ++asyncFramesSpent_;
    load.progress_ =
        0.9f * static_cast<float>(asyncFramesSpent_) / static_cast<float>(asyncLoadFrames_);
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
        if (!scene->unloadRequested_) continue;
        scene->unloadRequested_ = false;
        UnloadNow(*scene);
    }
    std::erase_if(scenes_, [this](const std::unique_ptr<Scene>& scene) {
        const bool gone = scene.get() != keptScene_ && !scene->loaded_;
        if (gone && activeScene_ == scene.get()) activeScene_ = nullptr;
        return gone;
    });
    // Loads asked for while these are built wait for the next frame's end.
    loadBatch_.swap(pendingLoads_);
    for (const auto& load : loadBatch_) BuildScene(load.name, load.mode);
    loadBatch_.clear();
    EnsureActiveScene();
}

void Runtime::EnsureActiveScene() {
    if (activeScene_) return;
    const auto loaded = loadedScenes();
    if (!loaded.empty()) {
        activeScene_ = loaded.front();
    } else {
        scenes_.push_back(std::unique_ptr<Scene>(new Scene("Untitled", *this)));
        activeScene_ = scenes_.back().get();
        activeScene_->loaded_ = true;
    }
}

// ---- Frame

std::vector<Component*>& Runtime::PassList(std::uint8_t pass) {
    return pass == Component::kPhysicsStepPass ? physicsStepPass_
           : pass == Component::kFramePass     ? framePass_
           : pass == Component::kLateFramePass ? lateFramePass_
                                               : interfaceDrawPass_;
}

std::vector<Component*>::iterator Runtime::PassPlace(std::vector<Component*>& list,
                                                     const Component& component) {
    // The lists are in the order added, which is the order of the runtime's list.
    return std::lower_bound(
        list.begin(), list.end(), component.registryIndex_,
        [](const Component* c, std::size_t index) { return c->registryIndex_ < index; });
}

void Runtime::JoinPasses(Component& component) {
    for (const std::uint8_t pass : kEveryPass) {
        if ((component.passesNotUsed_ | component.inPasses_) & pass) continue;
        component.inPasses_ |= pass;
        std::vector<Component*>& list = PassList(pass);
        const auto place = PassPlace(list, component);
        const auto at = static_cast<std::size_t>(place - list.begin());
        list.insert(place, &component);
        // A pass under way calls what joins ahead of it, as it would have reached the component
        // on the runtime's list; what joins behind it, it had passed already.
        if (pass_.list == &list) {
            if (at < pass_.next) ++pass_.next;
            if (at <= pass_.end) ++pass_.end;
        }
    }
}

void Runtime::LeavePasses(Component& component) {
    for (const std::uint8_t pass : kEveryPass) LeavePass(component, pass);
}

void Runtime::LeavePass(Component& component, std::uint8_t pass) {
    if (!(component.inPasses_ & pass)) return;
    component.inPasses_ &= static_cast<std::uint8_t>(~pass);
    std::vector<Component*>& list = PassList(pass);
    const auto place = PassPlace(list, component);
    const auto at = static_cast<std::size_t>(place - list.begin());
    list.erase(place);
    if (pass_.list == &list) {
        if (at < pass_.next) --pass_.next;
        if (at < pass_.end) --pass_.end;
    }
}

template <class Callback>
void Runtime::RunPass(std::uint8_t pass, const char* name, Callback callback) {
    std::vector<Component*>& list = PassList(pass);
    // Mutation during the pass is safe: components enabled or disabled meanwhile join or leave
    // the list in their place and the cursor moves with them, components added meanwhile join
    // with their first frame in the next one, and the list is read afresh at every index.
    pass_ = {&list, 0, list.size()};
    // One guard around the whole loop, which a callback that throws leaves and enters again
    // after it: as a guard around each call, but without its cost at every call.
    Component* called = nullptr;
    while (pass_.next < pass_.end) {
        try {
            while (pass_.next < pass_.end) {
                called = list[pass_.next++];
                callback(*called);
            }
        } catch (...) {
            ReportCallbackFailure(*called, name);
        }
    }
    pass_ = {};
    if (passesToPrune_ & pass) {
        passesToPrune_ &= static_cast<std::uint8_t>(~pass);
        std::erase_if(list, [pass](Component* c) {
            if (!(c->passesNotUsed_ & pass)) return false;
            c->inPasses_ &= static_cast<std::uint8_t>(~pass);
            return true;
        });
    }
}

void Runtime::Step() {
    // Clocks are sampled once, at the start of the frame, so every callback of the frame sees the
    // same time; a time scale set during the previous frame applies from here.
    const double now = time_.UnscaledTimeNow();
    time_.unscaledFrameDelta_ = now - time_.unscaledTime_;
    time_.unscaledTime_ = now;
    ++time_.frameCount_;
    // The cap applies to the scaled delta, so a long frame never runs more than the capped
    // number of physics steps, whatever the time scale.
    time_.frameDelta_ =
        std::min(time_.unscaledFrameDelta_ * time_.timeScale_, Time::kMaxFrameDelta);
    time_.time_ += time_.frameDelta_;
    time_.smoothedFrameDelta_ =
        time_.frameCount_ == 1 ? time_.frameDelta_
                               : time_.smoothedFrameDelta_ +
                                     (time_.frameDelta_ - time_.smoothedFrameDelta_) * kSmoothing;

    // First-frame calls of the components enabled since the last frame began. First, so that a
    // component has run it before any of its physics steps and every-frame calls.
    firstFrameBatch_.swap(awaitingFirstFrame_);
    for (std::size_t i = 0; i < firstFrameBatch_.size(); ++i) {
        Component* component = firstFrameBatch_[i];
        if (!component) continue;
        component->awaitingFirstFrame_ = false;
        if (component->enabledCalled_ && !component->started_) {
            component->started_ = true;
            JoinPasses(*component);
            Guarded(*component, "OnFirstFrame", [&] { component->OnFirstFrame(); });
        }
    }
    firstFrameBatch_.clear();

    // Physics consumes the frame's scaled time in fixed steps, so none run at time scale 0.
    // Inside a step, game time and frame delta are the step's.
    const double frameTime = time_.time_;
    const double frameDelta = time_.frameDelta_;
    while (time_.physicsTime_ + Time::kPhysicsStep <= frameTime + 1e-9) {
        time_.physicsTime_ += Time::kPhysicsStep;
        time_.time_ = time_.physicsTime_;
        time_.frameDelta_ = Time::kPhysicsStep;
        RunPass(Component::kPhysicsStepPass, "OnPhysicsStep",
                [](Component& c) { c.OnPhysicsStep(); });
        // Trigger events see where this step's callbacks have moved things.
        physics_->RunTriggers();
    }
    time_.time_ = frameTime;
    time_.frameDelta_ = frameDelta;

    RunPass(Component::kFramePass, "OnFrame", [](Component& c) { c.OnFrame(); });
    // Routines and delayed calls resume after the every-frame callbacks, so a routine waiting a
    // frame sees what those callbacks did.
    scheduler_.Poll();
    // Late calls see the frame's movement and the routines' work.
    RunPass(Component::kLateFramePass, "OnLateFrame", [](Component& c) { c.OnLateFrame(); });
    // Interface drawing shows the frame's final state.
    RunPass(Component::kInterfaceDrawPass, "OnInterfaceDraw",
            [](Component& c) { c.OnInterfaceDraw(); });
    // Last, because anything earlier in the frame may still use what is destroyed here.
    FinishFrame();
    // After everything else, so that the file holds all the frame changed: one write however
    // often it was asked for. A failure has been logged by the store, and the changes wait for
    // the next save.
    if (preferences_->TakeSaveRequest()) (void)preferences_->Save();
}

void Runtime::FinishFrame() {
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        // Destruction callbacks may request more destruction; it happens in this same pass.
        destroyBatch_.swap(pendingDestroy_);
        for (const auto& requested : destroyBatch_) {
            // Gone already when a destroyed parent took it along.
            if (Object* object = requested.Get()) DestroyNow(*object);
        }
        destroyBatch_.clear();
        componentDestroyBatch_.swap(pendingComponentDestroy_);
        for (const auto& reference : componentDestroyBatch_) {
            Component* requested = reference.Get();
            if (!requested) continue;
            DisableComponent(*requested);
            if (requested->created_) {
                requested->created_ = false;
                Guarded(*requested, "OnDestroyed", [&] { requested->OnDestroyed(); });
            }
            // The callback may have destroyed the whole object, this component with it.
            if (requested->dead()) continue;
            DestroyComponentNow(*requested);
            auto& owned = requested->object().components_;
            const auto found = std::find_if(owned.begin(), owned.end(),
                                            [&](const auto& c) { return c.get() == requested; });
            if (found == owned.end()) continue;
            Bury(std::move(*found));
            owned.erase(found);
        }
        componentDestroyBatch_.clear();
    }
    AdvanceAsyncLoads();
    SwitchScenes();
    CompactComponents();
    // Nothing of this frame runs any more, so no pointer taken in it is read again.
    ReleaseDead();
}

void Runtime::CompactComponents() {
    if (!hasDeadComponents_ && !appPauseToPrune_) return;
    std::erase_if(appPauseListeners_,
                  [](const Component* c) { return !c->listed_ || c->appPauseNotUsed_; });
    appPauseToPrune_ = false;
    if (!hasDeadComponents_) return;
    std::erase(components_, static_cast<Component*>(nullptr));
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = i;
    // Their memory goes next, so no list may keep them.
    for (const auto& list : typeLists_) {
        if (list) std::erase_if(list->members, [](const Component* c) { return !c->listed_; });
    }
    hasDeadComponents_ = false;
}

void Runtime::SetAppPaused(bool paused) {
    // Those added meanwhile hear the next change; those destroyed meanwhile are no longer listed.
    const std::size_t count = appPauseListeners_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = appPauseListeners_[i];
        if (component->listed_ && !component->appPauseNotUsed_ && component->created_ &&
            component->object().activeInHierarchy()) {
            Guarded(*component, "OnAppPause", [&] { component->OnAppPause(paused); });
            // Reached the default: taken off at the frame's end.
            if (component->appPauseNotUsed_) appPauseToPrune_ = true;
        }
    }
    // The store has logged a failure; pausing goes on regardless.
    if (paused) (void)preferences_->Save();
}

Status Runtime::Shutdown() {
    if (shutDown_) return shutdownResult_;
    shutDown_ = true;
    shutdownResult_ = preferences_->Save();
    return shutdownResult_;
}

}  // namespace engine
