#pragma once
// An object in a scene: a name, a tag, an active flag, a placement, children in order and
// components. Objects are made by a scene or the runtime and owned by the runtime; hold a Ref to
// one beyond the current frame, never a raw pointer. A raw pointer stays safe to read until the
// end of the frame, even when the object was destroyed immediately: the memory of destroyed
// objects and components is released last in the frame.

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/transform.h"

namespace engine {

// What a move under another parent keeps: the placement relative to the parent, or the place in
// the world.
enum class Placement { KeepLocal, KeepWorld };
// Whether a search through a hierarchy also looks into inactive objects.
enum class Inactive { Skip, Include };

class Scene;
class Runtime;

// For the engine's own queries that read many placements and run no other code meanwhile (a ray
// cast over every collider): while one of these lives, each object's placement is checked
// against its parents once, not again for every descendant that asks. Nothing may change a
// placement while it lives.
class PlacementReadScope {
  public:
    PlacementReadScope();
    ~PlacementReadScope();
    PlacementReadScope(const PlacementReadScope&) = delete;
    PlacementReadScope& operator=(const PlacementReadScope&) = delete;

  private:
    friend class Object;
    // The scope that lives, or 0; each scope has a number of its own, never reused.
    static std::atomic<std::uint64_t> current_;
    static std::atomic<std::uint64_t> made_;
    bool outermost_;
};

class Object {
  public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    // The object's own flag, and whether it and all its parents are active. The second is kept
    // up to date by SetActive and SetParent, since lookups and frame passes ask it of every
    // component; an object being destroyed has left its parent's children, so it asks its
    // parents instead.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const {
        return destroying_ ? ActiveUpToTheRoot() : activeInHierarchy_;
    }
    // Activating runs the creation and enable callbacks of the hierarchy inside this call;
    // deactivating runs the disable callbacks and stops the hierarchy's routines.
    void SetActive(bool active);

    // The placement relative to the parent (to the world for a root object).
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // ---- Placement in the world
    // Worked out from the local placements up to the root and kept until one of them or a parent
    // link changes. Every read first compares the local placements the kept values came from
    // with the current ones, up to the root, so children follow their parents at once and writes
    // to transform() show immediately, however they are made (also through a kept reference).
    Vector3 worldPosition() const;
    void SetWorldPosition(Vector3 position);
    Quaternion worldRotation() const;
    void SetWorldRotation(Quaternion rotation);
    // The local scales multiplied up to the root. Exact unless an ancestor is both rotated and
    // scaled unevenly: the world shape is then skewed, and no scale describes it.
    Vector3 lossyScale() const;
    // Unit directions of the object's z, x and y axes in the world.
    Vector3 forward() const { return worldRotation() * Vector3::Forward(); }
    Vector3 right() const { return worldRotation() * Vector3::Right(); }
    Vector3 up() const { return worldRotation() * Vector3::Up(); }
    // A point in this object's space (scale, rotation and position applied) in the world, and
    // back. An axis scaled to 0 maps every world point to 0 on that axis.
    Vector3 LocalToWorld(Vector3 point) const;
    Vector3 WorldToLocal(Vector3 point) const;
    Matrix4x4 localToWorldMatrix() const;
    // Changes whenever the world placement may have changed (never to a value it had before, on
    // any object), so that what is worked out from it can be kept: a collider's world shape.
    std::uint64_t placementStamp() const {
        // Inline for what a read scope has checked already: a ray cast asks it of every collider.
        const std::uint64_t scope = PlacementReadScope::current_.load(std::memory_order_relaxed);
        if (scope != 0 && kept_.checkedIn == scope) return kept_.stamp;
        return CheckPlacement(scope);
    }
    // The same for an object that is read once in a scope, such as the object of each collider
    // a ray cast tries: its parents are checked for the scope as placementStamp() checks them,
    // but an object whose own placement has not changed is only read, not written, which spares
    // a cast a write to each of thousands of objects.
    std::uint64_t placementStampReadOnce() const {
        const std::uint64_t scope = PlacementReadScope::current_.load(std::memory_order_relaxed);
        if (scope != 0 && kept_.checkedIn == scope) return kept_.stamp;
        if (KeptPlacementHolds(parent_ ? parent_->placementStamp() : 0)) return kept_.stamp;
        return CheckPlacement(scope);
    }

    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    // Moves the object under `parent` (last among its children), or to the root of its scene.
    // A parent that is destroyed or being destroyed is refused with an error. By default the
    // local placement is kept, so the object moves with its new parent: builders place children
    // relative to their parent, and interface elements ignore the world placement anyway. With
    // Placement::KeepWorld the local placement is recomputed so that the object stays where it
    // is in the world (position and rotation exactly; scale as far as lossyScale() can say),
    // before any callbacks that the move causes run.
    void SetParent(Object* parent, Placement placement = Placement::KeepLocal);
    // A new object under this one, in its scene: how template builders make their children.
    Object& CreateChild(std::string name);
    // A descendant by name, or by a path of names separated by '/'; nullptr when there is none.
    Object* FindChild(std::string_view path) const;

    Scene& scene() const { return *scene_; }
    Runtime& runtime() const { return *runtime_; }

    // Adds a component. On an active object its creation and enable callbacks run before this
    // returns; on an inactive one they wait for activation. On a destroyed object the component
    // is born destroyed (its references read as none) and an error is logged.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        // Made as exactly a T, so lookups can keep what they learn of it for the class.
        static_cast<Component&>(added).classAnswers_ = &detail::ClassAnswersOf<T>();
        // So that a pass never meets what its class can be seen not to use.
        static_cast<Component&>(added).template KnowUnusedCallbacksOf<T>();
        Attach(std::move(component));
        return added;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (auto* typed = ComponentAs<T>(component.get())) return typed;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components_) {
            if (auto* typed = ComponentAs<T>(component.get())) found.push_back(typed);
        }
        return found;
    }
    // Depth first, this object first; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(Inactive inactive = Inactive::Skip) const {
        auto all = GetComponentsInChildren<T>(inactive);
        return all.empty() ? nullptr : all.front();
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(Inactive inactive = Inactive::Skip) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, inactive);
        return found;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Ref<Object> ref() { return Ref<Object>(this, liveness_.Shared()); }
    bool destroyRequested() const { return destroyRequested_; }

  private:
    friend class Runtime;
    friend class Scene;

    // Takes the name over: it has been moved down from the call that made the object.
    Object(std::string&& name, Scene& scene);
    void Attach(std::unique_ptr<Component> component);
    // Takes `object` off `list`, searching from the back, where the objects that leave a list
    // most often stand.
    static void Unlist(std::vector<Object*>& list, const Object& object);
    bool ActiveUpToTheRoot() const;
    // placementStamp() past what `scope` has checked: compares the placement with the kept one.
    std::uint64_t CheckPlacement(std::uint64_t scope) const;
    // Whether the kept world placement still belongs to the local one and to the parent's of
    // `parentStamp`. Byte for byte: -0 and 0 count as different and a NaN as itself, which only
    // costs a recompute.
    bool KeptPlacementHolds(std::uint64_t parentStamp) const {
        static_assert(sizeof(Transform) == 10 * sizeof(float), "no padding to compare");
        return kept_.stamp != 0 && kept_.parentStamp == parentStamp &&
               std::memcmp(&kept_.local, &transform_, sizeof(Transform)) == 0;
    }
    // The kept world matrix, for an object whose placementStamp() has just been read.
    const Matrix4x4& KeptMatrix() const;
    // Brings the kept flag of this object and its descendants in line after this object's own
    // flag or its parent changed.
    void UpdateActiveInHierarchy();

    template <class T>
    void CollectInChildren(std::vector<T*>& found, Inactive inactive) const {
        if (inactive == Inactive::Skip && !activeInHierarchy()) return;
        for (const auto& component : components_) {
            if (auto* typed = ComponentAs<T>(component.get())) found.push_back(typed);
        }
        for (const Object* child : children_) child->CollectInChildren(found, inactive);
    }

    // First and together: all that a check of the placement reads, which a ray cast makes of the
    // object of every collider. The world values kept from it come after.
    Object* parent_ = nullptr;
    Transform transform_;
    // The world placement and what it was worked out from; see placementStamp().
    struct KeptPlacement {
        Transform local;                // transform_ when `stamp` was given
        std::uint64_t parentStamp = 0;  // the parent's stamp then; 0 at the root
        std::uint64_t stamp = 0;        // 0: nothing kept yet
        std::uint64_t checkedIn = 0;    // the PlacementReadScope it was last checked in
        std::uint8_t known = 0;         // which of the values below belong to `stamp`
        Matrix4x4 matrix;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    mutable KeptPlacement kept_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // activeSelf_ here and on every parent
    std::vector<Object*> children_;
    Scene* scene_;
    Runtime* runtime_;  // kept apart from the scene, which may go before a destroyed object does
    std::vector<std::unique_ptr<Component>> components_;
    void MarkDead() { liveness_.MarkDead(); }
    bool alive() const { return !liveness_.dead(); }
    LazyLiveness liveness_;
    bool destroyRequested_ = false;
    bool destroying_ = false;  // its destruction callbacks are running
};

}  // namespace engine
