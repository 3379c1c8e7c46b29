#include "engine/object.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <optional>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"

namespace engine {

namespace {

// Stamps are never reused, by any object: a parent replaced by another one can't present the
// stamp its child remembers.
std::atomic<std::uint64_t> gPlacementStamps{0};

// Bits of kept_.known, one for each world value. A new stamp clears them all, and each getter sets
// its own bit once its value is computed.
enum Known : std::uint8_t { kMatrix = 1, kPosition = 2, kRotation = 4, kScale = 8 };

}  // namespace

std::atomic<std::uint64_t> PlacementReadScope::current_{0};
std::atomic<std::uint64_t> PlacementReadScope::made_{0};

// A nested scope finds a number already set and leaves it, so checks made by the outer one still
// count. Numbers start at 1 because 0 means that no scope lives.
PlacementReadScope::PlacementReadScope()
    : outermost_(current_.load(std::memory_order_relaxed) == 0) {
    if (outermost_) {
        current_.store(made_.fetch_add(1, std::memory_order_relaxed) + 1,
                       std::memory_order_relaxed);
    }
}

PlacementReadScope::~PlacementReadScope() {
    if (outermost_) current_.store(0, std::memory_order_relaxed);
}

Object::Object(std::string&& name, Scene& scene)
    : name_(std::move(name)), scene_(&scene), runtime_(&scene.runtime()) {}

Object::~Object() {
    MarkDead();
}

bool Object::ActiveUpToTheRoot() const {
    for (const Object* object = this; object; object = object->parent_) {
        if (!object->activeSelf_) return false;
    }
    return true;
}

void Object::UpdateActiveInHierarchy() {
    // Relies on the parent's kept flag being current, so the walk must go from the top down.
    const bool active = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    // The descendants agree with the old value already, so an unchanged one ends the walk; so
    // does an inactive child, whose subtree stays inactive either way.
    if (active == activeInHierarchy_) return;
    // Must be stored before the loop, since each child reads it through its parent_.
    activeInHierarchy_ = active;
    for (Object* child : children_) {
        if (child->activeSelf_) child->UpdateActiveInHierarchy();
    }
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Taken before the flag changes, to be compared with the state afterwards. Under an inactive
    // parent both are false, so switching the own flag runs no callbacks.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    UpdateActiveInHierarchy();
    if (scene_->building_) return;  // the scene activates its objects once it is built
    const bool nowActive = activeInHierarchy();
    if (!wasActive && nowActive) runtime().ActivateHierarchy(*this);
    if (wasActive && !nowActive) runtime().DeactivateHierarchy(*this);
}

void Object::Unlist(std::vector<Object*>& list, const Object& object) {
    const auto listed = std::find(list.rbegin(), list.rend(), &object);
    if (listed != list.rend()) list.erase(std::next(listed).base());
}

void Object::SetParent(Object* parent, Placement placement) {
    if (parent && (!parent->alive() || parent->destroying_)) {
        // It would outlive its parent with a dangling link to it.
        LogError("Object '" + name_ + "' can't be placed under the destroyed object '" +
                 parent->name_ + "'");
        return;
    }
    for (const Object* ancestor = parent; ancestor; ancestor = ancestor->parent_) {
        if (ancestor == this) {
            LogError("Object '" + name_ + "' can't be placed under its own descendant");
            return;
        }
    }
    if (parent == parent_) return;
    const bool wasActive = activeInHierarchy();
    // Where it stands in the world, for a move that keeps it there; templates' copies are moved
    // by the thousand keeping their local placement, and need none of it.
    struct World {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    const std::optional<World> world =
        placement == Placement::KeepWorld
            ? std::optional<World>(World{worldPosition(), worldRotation(), lossyScale()})
            : std::nullopt;
    // A copy just made leaves the end of its scene's roots.
    Unlist(parent_ ? parent_->children_ : scene_->roots_, *this);
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        if (parent->scene_ != scene_) {
            std::vector<Object*> pending{this};
            while (!pending.empty()) {
                Object* object = pending.back();
                pending.pop_back();
                object->scene_ = parent->scene_;
                pending.insert(pending.end(), object->children_.begin(), object->children_.end());
            }
        }
    } else {
        scene_->roots_.push_back(this);
    }
    UpdateActiveInHierarchy();
    if (world) {
        // Callbacks of the move below already see the object where it was.
        SetWorldPosition(world->position);
        SetWorldRotation(world->rotation);
        const Vector3 parentScale = parent ? parent->lossyScale() : Vector3::One();
        const auto ratio = [](float inWorld, float inherited) {
            return inherited != 0 ? inWorld / inherited : inWorld;
        };
        const Vector3& scale = world->scale;
        transform_.localScale = {ratio(scale.x, parentScale.x), ratio(scale.y, parentScale.y),
                                 ratio(scale.z, parentScale.z)};
    }
    if (scene_->building_) return;
    const bool nowActive = activeInHierarchy();
    if (!wasActive && nowActive) runtime().ActivateHierarchy(*this);
    if (wasActive && !nowActive) runtime().DeactivateHierarchy(*this);
}

Object& Object::CreateChild(std::string name) {
    return scene_->CreateObject(std::move(name), this);
}

std::uint64_t Object::CheckPlacement(std::uint64_t scope) const {
    const std::uint64_t parentStamp = parent_ ? parent_->placementStamp() : 0;
    if (!KeptPlacementHolds(parentStamp)) {
        kept_.local = transform_;
        kept_.parentStamp = parentStamp;
        kept_.stamp = gPlacementStamps.fetch_add(1, std::memory_order_relaxed) + 1;
        kept_.known = 0;
    }
    kept_.checkedIn = scope;
    return kept_.stamp;
}

// The values are worked out as they were before they were kept, so they are the same to the bit.
Vector3 Object::worldPosition() const {
    // Called for its effect: it clears the known bits if the kept values are out of date, so it
    // must come before they are tested.
    placementStamp();
    if (!(kept_.known & kPosition)) {
        kept_.position =
            parent_ ? parent_->LocalToWorld(transform_.localPosition) : transform_.localPosition;
        kept_.known |= kPosition;
    }
    return kept_.position;
}

void Object::SetWorldPosition(Vector3 position) {
    transform_.localPosition = parent_ ? parent_->WorldToLocal(position) : position;
}

Quaternion Object::worldRotation() const {
    placementStamp();
    if (!(kept_.known & kRotation)) {
        Quaternion rotation = transform_.localRotation;
        // Each parent's rotation goes on the left, as it applies after those below it. Only the
        // finished product is normalized.
        for (const Object* above = parent_; above; above = above->parent_) {
            rotation = above->transform_.localRotation * rotation;
        }
        kept_.rotation = rotation.Normalized();
        kept_.known |= kRotation;
    }
    return kept_.rotation;
}

void Object::SetWorldRotation(Quaternion rotation) {
    // World rotation is the parent's times the local one, so the parent's inverse on the left
    // leaves the local part.
    transform_.localRotation =
        parent_ ? (parent_->worldRotation().Inverse() * rotation).Normalized() : rotation;
}

Vector3 Object::lossyScale() const {
    placementStamp();
    if (!(kept_.known & kScale)) {
        Vector3 scale = transform_.localScale;
        for (const Object* above = parent_; above; above = above->parent_) {
            scale = Scale(scale, above->transform_.localScale);
        }
        kept_.scale = scale;
        kept_.known |= kScale;
    }
    return kept_.scale;
}

// Applies scale, then rotation, then position at each level. Unrotated, with scale 2 and position
// 5, a point at 1 becomes 7; a parent at 10 with scale 1 makes it 17.
Vector3 Object::LocalToWorld(Vector3 point) const {
    for (const Object* object = this; object; object = object->parent_) {
        const Transform& t = object->transform_;
        point = t.localPosition + t.localRotation * Scale(point, t.localScale);
    }
    return point;
}

Vector3 Object::WorldToLocal(Vector3 point) const {
    // Undone from the root down, the reverse of the order in which LocalToWorld applies them.
    if (parent_) point = parent_->WorldToLocal(point);
    const Vector3 local = transform_.localRotation.Inverse() * (point - transform_.localPosition);
    const auto unscale = [](float value, float scale) { return scale != 0 ? value / scale : 0; };
    return {unscale(local.x, transform_.localScale.x), unscale(local.y, transform_.localScale.y),
            unscale(local.z, transform_.localScale.z)};
}

Matrix4x4 Object::localToWorldMatrix() const {
    placementStamp();
    return KeptMatrix();
}

const Matrix4x4& Object::KeptMatrix() const {
    if (!(kept_.known & kMatrix)) {
        // placementStamp() has brought every parent's kept values up to date.
        const Matrix4x4 own = Matrix4x4::TRS(transform_.localPosition, transform_.localRotation,
                                             transform_.localScale);
        // The parent's matrix stands on the left, so a point passes through this object's own
        // placement first.
        kept_.matrix = parent_ ? parent_->KeptMatrix() * own : own;
        kept_.known |= kMatrix;
    }
    return kept_.matrix;
}

// Each name is matched against direct children only, and the first match is followed without going
// back: with two children "a", "a/b" looks only in the first. An empty path gives nullptr, and a
// trailing '/' is ignored.
Object* Object::FindChild(std::string_view path) const {
    const Object* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const auto found = std::find_if(current->children_.begin(), current->children_.end(),
                                        [&](const Object* child) { return child->name_ == name; });
        if (found == current->children_.end()) return nullptr;
        current = *found;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<Object*>(current);
}

void Object::Attach(std::unique_ptr<Component> component) {
    Component& added = *component;
    added.object_ = this;
    if (!alive()) {
        LogError("A component can't be added to the destroyed object '" + name_ + "'");
        runtime().Bury(std::move(component));
        return;
    }
    components_.push_back(std::move(component));
    // A prototype's components are never listed, so no lookup or frame pass ever meets them.
    if (!scene_->storesTemplates_) runtime().Register(added);
    if (!scene_->building_ && activeInHierarchy()) runtime().Awaken(added);
}

}  // namespace engine
