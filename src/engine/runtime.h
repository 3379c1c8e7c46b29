#pragma once
// The engine runtime: owns the scenes and their objects, the clocks, the scheduler of routines,
// the preference store, the random source and the application services, and runs one frame per
// call to Step(). Hosts (the desktop front-end, the headless host, tests) make one and step it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/clock.h"
#include "engine/object.h"
#include "engine/picture.h"
#include "engine/result.h"
#include "engine/scene.h"
#include "engine/scheduler.h"
#include "engine/time.h"
#include "engine/web.h"

namespace engine {

class PhysicsWorld;
class PreferenceStore;
class Random;

struct RuntimeOptions {
    ApplicationInfo app;     // app.dataFolder also holds the preference file
    std::uint32_t seed = 0;  // seed of the random source
    std::string preferenceFileName = "preferences.json";
};

class Runtime {
  public:
    Runtime(Clock& clock, RuntimeOptions options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime of this run. Services reached through a static accessor use it; exactly one
    // runtime exists at a time. Without one, reaching for it is a mistake of the caller's: it is
    // logged as an error and std::logic_error is thrown.
    static Runtime& Current();
    static Runtime* CurrentOrNull();
    // Counts runtimes made in this process; per-run statics reset when it changes.
    static std::uint64_t Generation();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    PreferenceStore& preferences() { return *preferences_; }
    Random& random() { return *random_; }
    Application& application() { return application_; }
    SceneRegistry& sceneRegistry() { return sceneRegistry_; }
    const Clock& clock() const { return clock_; }
    // Downloads of this run (engine/web.h) and the decoded pictures its sprites may name.
    WebClient& web() { return *web_; }
    PictureStore& pictures() { return pictures_; }
    const PictureStore& pictures() const { return pictures_; }

    // ---- Objects
    // A new active object at the root of the active scene.
    Object& CreateObject(std::string name);
    // Destroys at the end of the current frame, children with it; until then the object still
    // exists and its references read as alive.
    void Destroy(Object& object);
    void Destroy(Component& component);
    // Destroys after `delay` seconds of scaled time (never while the time scale is 0); a delay of
    // 0 or less is the same as Destroy(object).
    void DestroyAfterScaled(Object& object, double delay);
    // Destroys at once: the disable and destruction callbacks run inside this call and references
    // read as none when it returns. Safe from the object's own callbacks; the memory stays until
    // the end of the frame.
    void DestroyImmediately(Object& object);
    // Keeps a root object and its hierarchy when scenes are loaded in single mode. Called by a
    // scene builder, it takes effect once the scene has been built and woken.
    void KeepAcrossLoads(Object& object);

    // Components on active objects of the loaded scenes, in the order they were added. Each
    // lookup passes only the components of its type: the runtime keeps a list of them for every
    // type asked about, from the first lookup on.
    template <class T>
    T* FindObjectOfType() const {
        return FindObjectOfType<T>([](const T&) { return true; });
    }
    // The first of them for which `match(const T&)` holds; no list is made, so it suits lookups
    // made every frame.
    template <class T, class Match>
    T* FindObjectOfType(Match match) const {
        // Read afresh at every index: a callback may add components, which join at the end.
        const std::vector<Component*>& listed = ListedAs<T>();
        const std::size_t count = listed.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* component = listed[i];
            if (!component->listed_ || !component->object().activeInHierarchy()) continue;
            T* typed = ComponentAs<T>(component);
            if (match(static_cast<const T&>(*typed))) return typed;
        }
        return nullptr;
    }
    // Calls `visit(T&)` on each of them, making no list: for searches made every frame.
    template <class T, class Visit>
    void ForEachObjectOfType(Visit visit) const {
        const std::vector<Component*>& listed = ListedAs<T>();
        const std::size_t count = listed.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* component = listed[i];
            if (!component->listed_ || !component->object().activeInHierarchy()) continue;
            visit(*ComponentAs<T>(component));
        }
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        ForEachObjectOfType<T>([&found](T& typed) { found.push_back(&typed); });
        return found;
    }

    // A component of type T on an active object of the loaded scenes, or else one on a new object
    // named `objectName`: how the system's single services are found or made on first use.
    template <class T>
    T& FindOrCreate(const std::string& objectName) {
        if (T* found = FindObjectOfType<T>()) return *found;
        return CreateObject(objectName).template AddComponent<T>();
    }

    // ---- Scenes
    // Loads a registered scene at the end of the current frame.
    void LoadScene(const std::string& name, LoadMode mode = LoadMode::Single);
    // Starts an asynchronous load; see SceneLoad. Returns nullptr for an unknown name.
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name,
                                              LoadMode mode = LoadMode::Single);
    // Unloads a scene at the end of the current frame.
    void UnloadScene(Scene& scene);
    Scene* activeScene() const { return activeScene_; }
    void SetActiveScene(Scene& scene) { activeScene_ = &scene; }
    std::vector<Scene*> loadedScenes() const;
    // Called after each scene has been built and its objects created and enabled.
    void AddSceneLoadedListener(std::function<void(Scene&)> listener);
    // Frames a prepared asynchronous load takes to reach 0.9.
    void SetAsyncLoadFrames(int frames) { asyncLoadFrames_ = frames > 0 ? frames : 1; }

    // ---- Frame
    // One frame: first-frame calls, physics steps (each: physics-step calls, then trigger
    // events), every-frame calls, routines and delayed calls, late calls, interface drawing,
    // then destruction and scene switches, and last the save of the preferences when one was
    // asked for (PreferenceStore::RequestSave). Makes no heap allocation of its own in a steady
    // frame: its lists, the trigger bookkeeping's included, are kept and reused.
    void Step();
    // The application went to the background (true) or came back (false). Saves the preferences
    // when going to the background (a failure is logged: the run goes on, and the next save
    // tries again).
    void SetAppPaused(bool paused);
    // Ends the run: saves the preferences, and answers whether the progress is on disk. The host
    // calls it once when it stops; later calls answer as the first did.
    Status Shutdown();

  private:
    friend class Object;
    friend class Component;
    friend class Scene;
    friend class Template;
    // The engine's own way to the scheduler and the physics world (engine/runtime_internal.h).
    friend struct RuntimeInternals;

    Object& NewObject(std::string&& name, Scene& scene, Object* parent);
    void Register(Component& component);
    // Still taking part in frames: not destroyed, not being destroyed, active in its hierarchy.
    static bool IsAwake(const Object& object);
    // Brings a component of an active object to life: creation, then enabling.
    void Awaken(Component& component);
    void ActivateHierarchy(Object& object);
    void DeactivateHierarchy(Object& object);
    // The children of an object as they were when a walk through its hierarchy reached it, at
    // [begin, end) of the runtime's one stack of them: the walks nest, and a level's thousands of
    // objects are switched on and off without a list of their own for each.
    struct ChildrenSnapshot {
        ChildrenSnapshot(std::vector<Object*>& walked, const Object& object)
            : stack(walked), begin(walked.size()) {
            stack.insert(stack.end(), object.children().begin(), object.children().end());
            end = stack.size();
        }
        ~ChildrenSnapshot() { stack.resize(begin); }
        ChildrenSnapshot(const ChildrenSnapshot&) = delete;
        ChildrenSnapshot& operator=(const ChildrenSnapshot&) = delete;
        std::vector<Object*>& stack;
        std::size_t begin;
        std::size_t end;
    };
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void DestroyNow(Object& object);
    void DestroyComponentNow(Component& component);
    // Keeps a destroyed component's memory until the end of the frame.
    void Bury(std::unique_ptr<Component> component);
    void ReleaseDead();
    void FinishFrame();
    void SwitchScenes();
    void AdvanceAsyncLoads();
    void BuildScene(const std::string& name, LoadMode mode);
    // With no active scene, the first loaded one becomes active, or else a new empty one.
    void EnsureActiveScene();
    void UnloadNow(Scene& scene);
    void CompactComponents();
    // One every-frame pass over the components of `pass`'s list (Component::Pass).
    template <class Callback>
    void RunPass(std::uint8_t pass, const char* name, Callback callback);
    std::vector<Component*>& PassList(std::uint8_t pass);
    // Puts a component on the lists of the passes its class may use: when it has its first frame,
    // and when it is enabled again after that.
    void JoinPasses(Component& component);
    // Takes it off them at once, when it is disabled. (Those whose class turns out to have no
    // callback for a pass leave it together at the end of the pass.)
    void LeavePasses(Component& component);
    void LeavePass(Component& component, std::uint8_t pass);
    static std::vector<Component*>::iterator PassPlace(std::vector<Component*>& list,
                                                       const Component& component);
    static constexpr std::uint8_t kEveryPass[] = {Component::kPhysicsStepPass,
                                                  Component::kFramePass, Component::kLateFramePass,
                                                  Component::kInterfaceDrawPass};

    // The components that are a T, in the order they were added; those destroyed during this
    // frame stay until its end, no longer listed (Component::listed_).
    template <class T>
    const std::vector<Component*>& ListedAs() const {
        return TypeListOf(
                   detail::LookupSlot<T>(),
                   [](Component& component) { return ComponentAs<T>(&component) != nullptr; })
            .members;
    }
    struct TypeList {
        bool (*isA)(Component&);
        std::vector<Component*> members;
    };
    // The list of a type's slot, made from the listed components when first asked for and kept
    // up to date from then on.
    TypeList& TypeListOf(std::size_t slot, bool (*isA)(Component&)) const;

    Clock& clock_;
    Time time_;
    Scheduler scheduler_;
    Application application_;
    std::unique_ptr<PreferenceStore> preferences_;
    std::unique_ptr<Random> random_;
    SceneRegistry sceneRegistry_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<WebClient> web_;
    PictureStore pictures_;
    // Holds the prototypes of templates: never loaded, always building, so nothing in it wakes
    // and its components are never listed.
    std::unique_ptr<Scene> templateStore_;

    std::vector<std::unique_ptr<Scene>> scenes_;  // loaded scenes; [0] holds the kept objects
    Scene* keptScene_ = nullptr;
    Scene* activeScene_ = nullptr;
    // Every object, destroyed ones included until the end of the frame, so that raw pointers
    // taken during a frame stay readable for all of it.
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;  // released at the end of the frame
    std::vector<Component*> components_;  // every live component, in the order added
    // Those of them whose class may have an OnAppPause, in the same order; the destroyed ones
    // and those found to have none stay until the end of the frame, no longer listed.
    std::vector<Component*> appPauseListeners_;
    // The components each every-frame pass calls, in the order added: exactly the enabled ones
    // that have had their first frame, less those whose class turned out to have no callback
    // for the pass. Each joins with its first frame and whenever it is enabled after that, and
    // leaves at once when it is disabled (also before it is destroyed).
    std::vector<Component*> physicsStepPass_, framePass_, lateFramePass_, interfaceDrawPass_;
    // The pass under way: its list, the index of the next component to call and the end of what
    // the pass calls; components joining or leaving the list move them.
    struct PassCursor {
        std::vector<Component*>* list = nullptr;
        std::size_t next = 0;
        std::size_t end = 0;
    };
    std::uint8_t passesToPrune_ = 0;  // Component::Pass bits whose lists hold such components
    PassCursor pass_;
    // By detail::LookupSlot; each list stays where it is, since a lookup may start another.
    mutable std::vector<std::unique_ptr<TypeList>> typeLists_;
    mutable std::size_t typeListsMade_ = 0;  // lists in typeLists_, which only grow
    std::uint64_t generation_ = 0;           // Generation() of this runtime
    std::vector<Component*> awaitingFirstFrame_;
    std::vector<Object*> walkedChildren_;  // see ChildrenSnapshot
    std::vector<Component*> firstFrameBatch_;
    std::vector<Ref<Object>> pendingDestroy_;
    std::vector<Ref<Component>> pendingComponentDestroy_;
    // The batches being worked through; kept so that their storage is reused frame after frame.
    std::vector<Ref<Object>> destroyBatch_;
    std::vector<Ref<Component>> componentDestroyBatch_;
    struct PendingLoad {
        std::string name;
        LoadMode mode;
    };
    std::vector<PendingLoad> pendingLoads_;
    std::vector<PendingLoad> loadBatch_;
    std::vector<std::shared_ptr<SceneLoad>> asyncLoads_;
    std::vector<std::function<void(Scene&)>> sceneLoadedListeners_;
    std::uint64_t scenesMade_ = 0;  // the last Scene::loadSerial given
    int asyncLoadFrames_ = 3;
    int asyncFramesSpent_ = 0;
    bool hasDeadComponents_ = false;  // components_ holds null entries
    bool appPauseToPrune_ = false;    // appPauseListeners_ holds some found to have no callback
    bool hasDeadObjects_ = false;     // objects_ holds destroyed objects
    bool shutDown_ = false;
    Status shutdownResult_;
};

// A static that lives for one run: it reads as its initial value again whenever a new Runtime
// has been made. Services use it for their process-wide single instance and set-up flags, so that
// every run (a test, a simulated session) starts as a fresh process would.
template <class T>
class PerRun {
  public:
    explicit PerRun(T initial = T()) : initial_(initial), value_(initial) {}
    T& get() {
        if (generation_ != Runtime::Generation()) {
            value_ = initial_;
            generation_ = Runtime::Generation();
        }
        return value_;
    }
    PerRun& operator=(T value) {
        get() = std::move(value);
        return *this;
    }

  private:
    T initial_;
    T value_;
    std::uint64_t generation_ = 0;
};

}  // namespace engine
