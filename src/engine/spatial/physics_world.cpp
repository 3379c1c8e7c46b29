#include "engine/spatial/physics_world.h"

#include "engine/callback_guard.h"

#include <algorithm>
#include <iterator>

#include "engine/object.h"
#include "engine/spatial/collider.h"
#include "engine/spatial/terrain_collider.h"

namespace engine {

void PhysicsWorld::Add(Collider& collider) {
    if (collider.registration_ != 0) return;
    collider.registration_ = nextRegistration_++;
    // Gaps left by colliders that come and go without a query in between don't pile up.
    if (gaps_ > entries_.size() / 2) Compact();
    collider.slot_ = entries_.size();
    entries_.push_back({&collider, &collider.object(), collider.shape()});
}

void PhysicsWorld::Remove(Collider& collider) {
    const std::uint64_t key = collider.registration_;
    if (key == 0) return;
    collider.registration_ = 0;
    // Emptying the slot keeps the joining order, which the trigger pass relies on.
    if (collider.slot_ + 1 == entries_.size()) {
        entries_.pop_back();
    } else {
        entries_[collider.slot_].collider = nullptr;
        ++gaps_;
    }
    if (!contacts_.empty()) {
        std::erase_if(contacts_,
                      [key](const Contact& c) { return c.keyA == key || c.keyB == key; });
    }
}

void PhysicsWorld::Compact() {
    if (gaps_ == 0) return;
    std::erase_if(entries_, [](const Entry& entry) { return entry.collider == nullptr; });
    for (std::size_t slot = 0; slot < entries_.size(); ++slot) {
        entries_[slot].collider->slot_ = slot;
    }
    gaps_ = 0;
}

bool PhysicsWorld::Overlap(const Shape& a, const Shape& b) {
    const ColliderShape kindA = a.collider->shape(), kindB = b.collider->shape();
    if (kindA == ColliderShape::Terrain || kindB == ColliderShape::Terrain) {
        if (kindA == kindB) return false;
        const auto& terrain = static_cast<const TerrainCollider&>(
            kindA == ColliderShape::Terrain ? *a.collider : *b.collider);
        const Bounds& other = kindA == ColliderShape::Terrain ? b.bounds : a.bounds;
        const Vector3 middle = other.center();
        return terrain.Covers(middle.x, middle.z) &&
               other.min.y <= terrain.SampleHeight(middle.x, middle.z);
    }
    if (kindA == ColliderShape::Sphere && kindB == ColliderShape::Sphere) {
        const float reach = a.radius + b.radius;
        return (a.center - b.center).SquaredLength() <= reach * reach;
    }
    if (kindA == ColliderShape::Sphere || kindB == ColliderShape::Sphere) {
        const Shape& ball = kindA == ColliderShape::Sphere ? a : b;
        const Bounds& box = kindA == ColliderShape::Sphere ? b.bounds : a.bounds;
        const Vector3 nearest{std::clamp(ball.center.x, box.min.x, box.max.x),
                              std::clamp(ball.center.y, box.min.y, box.max.y),
                              std::clamp(ball.center.z, box.min.z, box.max.z)};
        return (nearest - ball.center).SquaredLength() <= ball.radius * ball.radius;
    }
    return a.bounds.Intersects(b.bounds);
}

void PhysicsWorld::RunTriggers() {
    Compact();
    const bool anyTrigger = std::any_of(entries_.begin(), entries_.end(), [](const Entry& entry) {
        return entry.collider->isTrigger;
    });
    // Without triggers nothing can begin, and only overlaps still on the books can end.
    if (!anyTrigger && contacts_.empty()) return;

    shapes_.clear();
    if (anyTrigger) {
        // Reading the shapes runs no other code, so each placement needs checking only once.
        const PlacementReadScope scope;
        for (const Entry& entry : entries_) {
            Collider* collider = entry.collider;
            Shape shape{collider, collider->worldBounds(), {}, 0, collider->attachedBody()};
            if (collider->shape() == ColliderShape::Sphere) {
                const auto& ball = static_cast<const SphereCollider&>(*collider);
                shape.center = ball.worldCenter();
                shape.radius = ball.worldRadius();
            }
            shapes_.push_back(shape);
        }
    }
    // Pairs come out in key order, because the list is in joining order and i < j.
    found_.clear();
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
        const Shape& a = shapes_[i];
        for (std::size_t j = i + 1; j < shapes_.size(); ++j) {
            const Shape& b = shapes_[j];
            if (!a.collider->isTrigger && !b.collider->isTrigger) continue;
            // One side must move, so two static colliders (both without a body) never meet,
            // nor do two colliders of one body or of one object.
            if (a.body == b.body || &a.collider->object() == &b.collider->object()) continue;
            if (!Overlap(a, b)) continue;
            found_.push_back(
                {a.collider, b.collider, a.collider->registration_, b.collider->registration_});
        }
    }
    entered_.clear();
    exited_.clear();
    std::set_difference(found_.begin(), found_.end(), contacts_.begin(), contacts_.end(),
                        std::back_inserter(entered_));
    std::set_difference(contacts_.begin(), contacts_.end(), found_.begin(), found_.end(),
                        std::back_inserter(exited_));
    contacts_.swap(found_);

    // Callbacks may disable, destroy or move anything; a pair is told only while both of its
    // colliders are still the ones that met, and the memory of destroyed ones lasts the frame.
    for (const Contact& contact : exited_) {
        if (StillCurrent(contact)) Deliver(contact, Crossing::Exited);
    }
    for (const Contact& contact : entered_) {
        if (StillCurrent(contact)) Deliver(contact, Crossing::Entered);
    }
}

bool PhysicsWorld::StillCurrent(const Contact& contact) const {
    return contact.a->registration_ == contact.keyA && contact.b->registration_ == contact.keyB;
}

void PhysicsWorld::Deliver(const Contact& contact, Crossing crossing) {
    const bool entered = crossing == Crossing::Entered;
    const auto tell = [entered](Object& object, Collider& other) {
        // Components added by these callbacks wait for the next overlap; the list is read afresh
        // at every index, since a callback may destroy the object at once.
        const std::size_t count = object.components().size();
        for (std::size_t i = 0; i < count && i < object.components().size(); ++i) {
            Component& component = *object.components()[i];
            if (!component.created_ || component.dead()) continue;
            if (entered) {
                Guarded(component, "OnTriggerEnter", [&] { component.OnTriggerEnter(other); });
            } else {
                Guarded(component, "OnTriggerExit", [&] { component.OnTriggerExit(other); });
            }
        }
    };
    tell(contact.a->object(), *contact.b);
    tell(contact.b->object(), *contact.a);
}

}  // namespace engine
