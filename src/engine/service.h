#pragma once
// Single-instance services: one component of a kind per run, reached through the service's own
// static Instance(). Every service does the same few things, and does them here: find the component
// among the loaded objects or make one on an object named after the service, run a set-up that is
// done once, keep the object across scene loads, and deal with a second component of the kind.
//
// A service holds a Service<Self> as its static sInstance and keeps its own isSetUpDone flag, per
// object or per run as the service needs:
//
//   Service<Radio> Radio::sInstance{"Radio", &Radio::SetUp};
//   Radio* Radio::Instance() { return sInstance.GetOrCreate(); }
//   void Radio::OnCreated() { SetUp(); }
//   void Radio::SetUp() { sInstance.SetUp(*this, isSetUpDone); }
//
// and follows SetUp with its own once-only steps when it reports SetUpResult::FirstSetUp.
//
// The instance is per run (see PerRun): every new Runtime starts without one, as a fresh process
// would.

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/runtime.h"

namespace engine {

// What the set-up does with a component when another live one is already the instance.
enum class OnDuplicate {
    // The later component is removed; the rest of its object stays.
    RemoveComponent,
    // The later component's whole object is destroyed.
    DestroyObject,
    // The later component becomes the instance and the earlier one's whole object is destroyed: a
    // scene that brings its own service brings the companions it wants with it.
    ReplaceEarlier,
};

// Whether the service's object outlives single-mode scene loads, and which set-up marks it.
enum class Lifetime {
    // Goes with its scene; each scene that wants the service brings or makes its own.
    SceneOwned,
    // Kept from the set-up that makes it the instance.
    KeptOnceSetUp,
    // Kept by every set-up that finds no other instance, before the once-only check, so also by a
    // set-up that finds the work already done.
    KeptOnEverySetUp,
};

struct ServiceRules {
    OnDuplicate duplicate = OnDuplicate::RemoveComponent;
    Lifetime lifetime = Lifetime::KeptOnceSetUp;
};

// What Service::SetUp found, so that the service knows whether its own steps follow.
enum class SetUpResult {
    // This component is a duplicate and is being removed: the service stops.
    RemovedAsDuplicate,
    // The once-only work was done before: the service stops.
    AlreadySetUp,
    // This component was made the instance now: the service goes on with its own once-only steps.
    FirstSetUp,
};

template <class T>
class Service {
  public:
    // `objectName` names the object made when none is found (the service's class name);
    // `setUp` is the service's whole set-up, which Instance() runs on what it finds or makes.
    Service(std::string objectName, void (T::*setUp)(), ServiceRules rules = {})
        : objectName_(std::move(objectName)), setUp_(setUp), rules_(rules) {}

    // The live instance of this run, or nullptr. An instance whose object was destroyed counts as
    // none.
    T* Get() { return instance_.get().Get(); }

    // The live instance; while there is none, a component found among the loaded objects or made
    // on a new object, then set up. Main thread only: finding and making use the engine.
    T* GetOrCreate() {
        if (T* known = Get()) return known;
        T& found = Runtime::Current().template FindOrCreate<T>(objectName_);
        std::invoke(setUp_, found);
        return &found;
    }

    // The steps every service's set-up shares, in the order its rules give. `isSetUpDone` is the
    // service's own flag; it is set here on the first set-up. Safe to run more than once, as the
    // engine runs it at creation and Instance() runs it again.
    SetUpResult SetUp(T& component, bool& isSetUpDone) {
        Ref<T>& instance = instance_.get();
        if (T* other = instance.Get(); other && other != &component) {
            Runtime& runtime = component.runtime();
            switch (rules_.duplicate) {
                case OnDuplicate::RemoveComponent:
                    MarkRemoved(component);
                    runtime.Destroy(component);
                    return SetUpResult::RemovedAsDuplicate;
                case OnDuplicate::DestroyObject:
                    MarkRemoved(component);
                    runtime.Destroy(component.object());
                    return SetUpResult::RemovedAsDuplicate;
                case OnDuplicate::ReplaceEarlier:
                    MarkRemoved(*other);
                    runtime.Destroy(other->object());
                    instance = component.template ref<T>();
                    break;
            }
        }
        if (rules_.lifetime == Lifetime::KeptOnEverySetUp) Keep(component);
        if (isSetUpDone) return SetUpResult::AlreadySetUp;
        instance = component.template ref<T>();
        isSetUpDone = true;
        if (rules_.lifetime == Lifetime::KeptOnceSetUp) Keep(component);
        return SetUpResult::FirstSetUp;
    }

    bool IsInstance(const T& component) { return Get() == &component; }

    // Removed by the duplicate rule (a later duplicate, or the earlier one that a replacing
    // service gave up). Its destruction takes effect at the end of the frame; until then the
    // engine still calls it, and it must not start work of its own.
    bool IsRemoved(const T& component) {
        std::vector<Ref<T>>& removed = removed_.get();
        std::erase_if(removed, [](const Ref<T>& gone) { return !gone; });
        return std::ranges::any_of(removed,
                                   [&](const Ref<T>& gone) { return gone.Get() == &component; });
    }

  private:
    void MarkRemoved(T& component) { removed_.get().push_back(component.template ref<T>()); }
    void Keep(T& component) { component.runtime().KeepAcrossLoads(component.object()); }

    std::string objectName_;
    void (T::*setUp_)();
    ServiceRules rules_;
    PerRun<Ref<T>> instance_;
    // Removed components until their destruction takes effect; a handful at most.
    PerRun<std::vector<Ref<T>>> removed_;
};

}  // namespace engine
