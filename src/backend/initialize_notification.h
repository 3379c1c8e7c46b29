#pragma once
// The backend initializer's one-shot notification: a multicast list of argument-less callbacks
// that clients of the backend SDK join while they wait for it to become ready.

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/engine.h"

namespace Halvane::Firebase {

using InitializeAction = std::function<void()>;

class InitializeNotification {
  public:
    // Adding and removing are safe from any thread. `key` is the listener's identity for Remove,
    // usually the client object itself; a key added twice is called twice.
    void Add(const void* key, InitializeAction action);
    // Removes the most recently added listener with `key`, if any, so that a listener added twice
    // and removed once is still called once.
    void Remove(const void* key);

    // Calls the listeners in the order they were added, on the caller's thread. The list is read
    // once beforehand, so listeners may add or remove (themselves included) while being called.
    void Invoke();
    void Clear();

    bool HasListeners() const;
    std::size_t Count() const;

  private:
    struct Listener {
        const void* key;
        InitializeAction action;
    };

    mutable std::mutex mutex_;
    // A list per run, so that every run starts with no listeners, as a fresh process does.
    mutable engine::PerRun<std::vector<Listener>> listeners_;
};

}  // namespace Halvane::Firebase
