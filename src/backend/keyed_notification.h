#pragma once
// A multicast notification: a list of callbacks, each joined under a key (usually the listening
// object itself) by which it leaves again. The backend initializer's one-shot notification and the
// remote configuration's report to its listeners are both one.

#include <cstddef>
#include <exception>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"

namespace Halvane::Firebase {

template <class... Args>
class KeyedNotification {
  public:
    using Action = std::function<void(Args...)>;

    // `listenerName` names a listener in the line logged when one fails ("<name> failed: why").
    explicit KeyedNotification(std::string listenerName) : listenerName_(std::move(listenerName)) {}

    // Adding and removing are safe from any thread. A key added twice is called twice.
    void Add(const void* key, Action action) {
        std::lock_guard lock(mutex_);
        listeners_.get().push_back({key, std::move(action)});
    }
    // Removes the most recently added listener with `key`, if any, so that a listener added twice
    // and removed once is still called once.
    void Remove(const void* key) {
        std::lock_guard lock(mutex_);
        auto& listeners = listeners_.get();
        for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
            if (it->key == key) {
                listeners.erase(std::next(it).base());
                return;
            }
        }
    }

    // Calls the listeners in the order they were added, on the caller's thread. The list is read
    // once beforehand, as a multicast call reads its list: listeners may add or remove (themselves
    // included) while being called, and a listener removed by an earlier one in the same call is
    // still called this once.
    void Invoke(Args... args) {
        std::vector<Listener> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = listeners_.get();
        }
        for (const auto& listener : snapshot) {
            if (!listener.action) continue;
            // One failing listener must not keep the others from a notification they wait for.
            try {
                listener.action(args...);
            } catch (const std::exception& error) {
                engine::LogError(listenerName_ + " failed: " + error.what());
            } catch (...) {
                engine::LogError(listenerName_ + " failed");
            }
        }
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        listeners_.get().clear();
    }

    bool HasListeners() const { return Count() > 0; }
    std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return listeners_.get().size();
    }

  private:
    struct Listener {
        const void* key;
        Action action;
    };

    const std::string listenerName_;
    mutable std::mutex mutex_;
    // A list per run, so that every run starts with no listeners, as a fresh process does.
    mutable engine::PerRun<std::vector<Listener>> listeners_;
};

}  // namespace Halvane::Firebase
