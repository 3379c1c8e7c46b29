#pragma once
// The listeners of an interface event (a click, a value change). Listeners authored with the screen
// stay for its life; listeners added at run time can all be removed at once, leaving the authored
// ones, so code that re-binds a button cannot drop what the screen itself wired.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Listeners {
  public:
    using Listener = std::function<void(Args...)>;

    // For scene builders: part of the screen as built.
    void AddAuthoredListener(Listener listener) { authored_.push_back(std::move(listener)); }
    void AddListener(Listener listener) { added_.push_back(std::move(listener)); }
    // Removes the run-time listeners only.
    void RemoveAllListeners() { added_.clear(); }

    std::size_t authoredCount() const { return authored_.size(); }
    std::size_t addedCount() const { return added_.size(); }

    // Authored listeners first, then run-time ones, each in the order added. Runs the listeners
    // present when the call began, so a listener may re-bind the event without upsetting the rest.
    void Invoke(Args... args) const {
        const auto authored = authored_;
        const auto added = added_;
        for (const auto& listener : authored) {
            if (listener) listener(args...);
        }
        for (const auto& listener : added) {
            if (listener) listener(args...);
        }
    }

  private:
    std::vector<Listener> authored_;
    std::vector<Listener> added_;
};

}  // namespace engine
