/*
 * Keeps the listeners behind one mutex and calls them from a copy after the mutex is released, so
 * a listener can call Add, Remove or Clear without deadlocking.
 */
#include "backend/initialize_notification.h"

#include <exception>
#include <iterator>
#include <string>
#include <utility>

namespace Halvane::Firebase {

void InitializeNotification::Add(const void* key, InitializeAction action) {
    std::lock_guard lock(mutex_);
    listeners_.get().push_back({key, std::move(action)});
}

void InitializeNotification::Remove(const void* key) {
    std::lock_guard lock(mutex_);
    auto& listeners = listeners_.get();
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
        if (it->key == key) {
            // base() of a reverse iterator points one element after the one it refers to, hence
            // std::next: with keys A, B, A the erased element is index 2, the last A.
            listeners.erase(std::next(it).base());
            return;
        }
    }
}

void InitializeNotification::Invoke() {
    std::vector<Listener> snapshot;
    {
        std::lock_guard lock(mutex_);
        // A listener removed while the calls run is still called from this copy, so what its
        // action captures must live until Invoke returns.
        snapshot = listeners_.get();
    }
    for (const auto& listener : snapshot) {
        if (!listener.action) continue;
        // One failing client must not keep the others waiting for a notification that only
        // comes once.
        try {
            listener.action();
        } catch (const std::exception& error) {
            engine::LogError(std::string("FirebaseInitializer: an initialize listener failed: ") +
                             error.what());
        } catch (...) {
            engine::LogError("FirebaseInitializer: an initialize listener failed");
        }
    }
}

void InitializeNotification::Clear() {
    std::lock_guard lock(mutex_);
    listeners_.get().clear();
}

bool InitializeNotification::HasListeners() const {
    return Count() > 0;
}

std::size_t InitializeNotification::Count() const {
    std::lock_guard lock(mutex_);
    return listeners_.get().size();
}

}  // namespace Halvane::Firebase
