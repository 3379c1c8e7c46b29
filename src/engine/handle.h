#pragma once
// Weak references to engine objects and components. A reference reads as none once its target has
// been destroyed, because the system asks "does it still exist" everywhere; deferred work holds
// these, never raw pointers.

#include <memory>

namespace engine {

// Shared between a target and every reference to it; cleared when the target is destroyed.
struct Liveness {
    bool alive = true;
};

// A target's liveness, its shared record made only when a reference (or deferred work) first asks
// for it: most of a level's thousands of objects and components go with their scene, never
// referred to. Until then the target's own flag says the same.
class LazyLiveness {
  public:
    const std::shared_ptr<Liveness>& Shared() const {
        if (!shared_) shared_ = std::make_shared<Liveness>(Liveness{!dead_});
        return shared_;
    }
    // Marks every reference dead, those taken before and those to come.
    void MarkDead() {
        dead_ = true;
        if (shared_) shared_->alive = false;
    }
    bool dead() const { return dead_; }

  private:
    mutable std::shared_ptr<Liveness> shared_;
    bool dead_ = false;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): reads like a null pointer
    Ref(T* target, std::shared_ptr<const Liveness> liveness)
        : target_(target), liveness_(std::move(liveness)) {}

    // Any reference to a derived type converts to a reference to its base.
    template <class U>
    Ref(const Ref<U>& other)  // NOLINT(google-explicit-constructor)
        : target_(other.target_), liveness_(other.liveness_) {}

    // The target, or nullptr once it has been destroyed.
    T* Get() const { return liveness_ && liveness_->alive ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

  private:
    template <class U>
    friend class Ref;
    T* target_ = nullptr;
    std::shared_ptr<const Liveness> liveness_;
};

}  // namespace engine
