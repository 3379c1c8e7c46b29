#pragma once
// The base of every behaviour attached to an object. The runtime calls, in this order over a
// component's life:
//
//   OnCreated        once, when its object is first active (at once for an object that is active
//                    when the component is added; for a scene being loaded, after the whole scene
//                    is built)
//   OnEnabled        each time it becomes enabled on an active object
//   OnFirstFrame     once, in the first frame that starts after it was first enabled, before any
//                    OnFrame
//   OnPhysicsStep    every fixed physics step (none while the time scale is 0)
//   OnTriggerEnter   in a physics step, after every OnPhysicsStep of the step, when a collider of
//                    its object starts to overlap another collider and one of the two is a
//                    trigger volume and one belongs to a body (see engine/spatial/collider.h); on
//                    every created component of both objects, enabled or not
//   OnTriggerExit    likewise when that overlap ends (not when a collider is disabled or
//                    destroyed: those overlaps end silently)
//   OnFrame          every frame while enabled
//   OnLateFrame      every frame, after the routines
//   OnInterfaceDraw  every frame, last, for immediate-mode interface drawing
//   OnDisabled       each time it stops being enabled (also before destruction)
//   OnDestroyed      once, when destroyed, if OnCreated ever ran
//   OnAppPause       when the application goes to the background (true) or returns (false)
//
// A class is called in the every-frame passes (physics step, frame, late frame, interface
// drawing) only for the callbacks it overrides: what no class down to the one added declares is
// known when the component is added (Object::AddComponent), and it never joins those passes;
// otherwise the default of each tells the runtime, the first time it is reached, that the class
// has none, and the runtime stops calling it there. The same holds for OnAppPause, which every
// full-screen ad brings to a level's thousands of components.
// Those defaults are private, so no override can call one and be taken for a class without the
// callback.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/handle.h"
#include "engine/routine.h"

namespace engine {

class Collider;
class Component;
class Object;
class PhysicsWorld;
class Runtime;

namespace detail {
// What lookups by type have learnt about one class of component: for each type asked about,
// whether the class is one. A property of the classes alone, so it is worked out once per pair.
struct ClassAnswers {
    enum Answer : std::int8_t { kUnknown = 0, kIs = 1, kIsNot = -1 };
    std::vector<Answer> isA;  // by LookupSlot
    // The slots of the runtime's type lists that the class belongs to, in slot order, as worked
    // out when that runtime had made `listsKnown` lists: registering a component then joins
    // just those, instead of asking every list. Worked out again when a list is added.
    std::vector<std::size_t> listedIn;
    std::uint64_t listedInRun = 0;  // the runtime generation they belong to; 0: none yet
    std::size_t listsKnown = 0;
};
template <class T>
ClassAnswers& ClassAnswersOf() {
    static ClassAnswers answers;
    return answers;
}
// Numbers the types that lookups ask about, from 0, in the order first asked.
std::size_t NewLookupSlot();
template <class T>
std::size_t LookupSlot() {
    static const std::size_t slot = NewLookupSlot();
    return slot;
}
}  // namespace detail

// The component as a T, or nullptr when it is none: what dynamic_cast says, asked once per class
// of component and type (lookups ask it of every component they pass, and it compares type names
// as strings). Main thread only, as every engine call.
template <class T>
T* ComponentAs(Component* component);

class Component {
  public:
    // Marks every reference to this component dead, also when it goes without being destroyed
    // through the runtime.
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& object() const { return *object_; }
    Runtime& runtime() const;

    // The enabled flag of the component itself; it runs only when also its object is active.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in its hierarchy.
    bool IsActiveAndEnabled() const { return enabledCalled_; }

    // A weak reference to this component, typed as the caller asks.
    template <class T = Component>
    Ref<T> ref() {
        return Ref<T>(static_cast<T*>(this), liveness_.Shared());
    }
    std::shared_ptr<const Liveness> liveness() const { return liveness_.Shared(); }

    // Starts a routine owned by this component; it runs at once up to its first wait. On an
    // inactive object nothing starts, an error is logged and the handle reads as done.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();

    // Calls `call` after `delay` seconds of scaled time (then every `repeatEvery` seconds when
    // positive), so never while the time scale is 0. Keeps running while the object is
    // inactive; ends when the component is destroyed or CancelCalls() is called.
    void CallAfterScaled(double delay, std::function<void()> call, double repeatEvery = 0);
    // The same on the unscaled clock: comes due also while the game is frozen.
    void CallAfterUnscaled(double delay, std::function<void()> call, double repeatEvery = 0);
    void CancelCalls();

  protected:
    Component() = default;

    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnFirstFrame() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    // `other` is the collider of the other object; valid for the current frame only.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

  private:
    friend class Object;
    friend class PhysicsWorld;
    friend class Runtime;

    // The every-frame passes, one bit each.
    enum Pass : std::uint8_t {
        kPhysicsStepPass = 1,
        kFramePass = 2,
        kLateFramePass = 4,
        kInterfaceDrawPass = 8
    };
    // The defaults of the every-frame callbacks (see the top of this file).
    virtual void OnPhysicsStep() { NotUsedIn(kPhysicsStepPass); }
    virtual void OnFrame() { NotUsedIn(kFramePass); }
    virtual void OnLateFrame() { NotUsedIn(kLateFramePass); }
    virtual void OnInterfaceDraw() { NotUsedIn(kInterfaceDrawPass); }
    virtual void OnAppPause(bool /*paused*/) { appPauseNotUsed_ = true; }
    // Has the component taken off the list of a pass whose callback its class does not have.
    void NotUsedIn(Pass pass);
    // What a class made as exactly T is known not to have from its declarations: a callback that
    // no class from Component down to T declares is the default, and &T::OnFrame then names
    // Component's own. One declared anywhere below (overridden, hidden, or out of reach from
    // here) counts as used, and the runtime learns the rest as above.
    template <class T>
    void KnowUnusedCallbacksOf() {
        using Frame = void (Component::*)();
        std::uint8_t unused = 0;
        if constexpr (requires { requires std::is_same_v<decltype(&T::OnPhysicsStep), Frame>; })
            unused |= kPhysicsStepPass;
        if constexpr (requires { requires std::is_same_v<decltype(&T::OnFrame), Frame>; })
            unused |= kFramePass;
        if constexpr (requires { requires std::is_same_v<decltype(&T::OnLateFrame), Frame>; })
            unused |= kLateFramePass;
        if constexpr (requires { requires std::is_same_v<decltype(&T::OnInterfaceDraw), Frame>; })
            unused |= kInterfaceDrawPass;
        passesNotUsed_ = unused;
        appPauseNotUsed_ = requires {
            requires std::is_same_v<decltype(&T::OnAppPause), void (Component::*)(bool)>;
        };
    }
    template <class T>
    friend T* ComponentAs(Component* component);

    Object* object_ = nullptr;
    // The answers for the class this component was made as; set by Object::AddComponent.
    detail::ClassAnswers* classAnswers_ = nullptr;
    void MarkDead() { liveness_.MarkDead(); }
    bool dead() const { return liveness_.dead(); }
    LazyLiveness liveness_;
    bool enabled_ = true;
    bool created_ = false;        // OnCreated has run
    bool enabledCalled_ = false;  // OnEnabled has run without a matching OnDisabled
    bool started_ = false;        // OnFirstFrame has run
    bool awaitingFirstFrame_ = false;
    bool destroyRequested_ = false;
    bool listed_ = false;  // on the runtime's list of components
    // It has started a routine or asked for a call, so stopping them has something to look for:
    // a level's thousands of components that never do are deactivated and destroyed without
    // going through the scheduler's lists for each.
    bool mayHaveScheduled_ = false;
    bool appPauseNotUsed_ = false;    // the default OnAppPause was reached
    std::uint8_t passesNotUsed_ = 0;  // Pass bits whose default callback was reached
    std::uint8_t inPasses_ = 0;       // Pass bits of the runtime's pass lists it is on
    std::size_t registryIndex_ = 0;   // position in the runtime's list of components
};

template <class T>
T* ComponentAs(Component* component) {
    if constexpr (std::is_same_v<T, Component>) {
        return component;
    } else {
        if (!component) return nullptr;
        detail::ClassAnswers* answers = component->classAnswers_;
        if (!answers) return dynamic_cast<T*>(component);
        const std::size_t slot = detail::LookupSlot<T>();
        if (slot >= answers->isA.size())
            answers->isA.resize(slot + 1, detail::ClassAnswers::kUnknown);
        auto& answer = answers->isA[slot];
        if (answer == detail::ClassAnswers::kUnknown) {
            answer = dynamic_cast<T*>(component) ? detail::ClassAnswers::kIs
                                                 : detail::ClassAnswers::kIsNot;
        }
        if (answer == detail::ClassAnswers::kIsNot) return nullptr;
        // A class below Component along plain inheritance is reached without a lookup; any
        // other (a side interface, a virtual base) still needs dynamic_cast.
        if constexpr (requires(Component * c) { static_cast<T*>(c); }) {
            return static_cast<T*>(component);
        } else {
            return dynamic_cast<T*>(component);
        }
    }
}

}  // namespace engine
