#pragma once
// The slot that holds the one installed implementation of a door (the ads SDK, the Android
// bridge, the backend SDK): the app's wiring fills it before the system starts, tests fill it with
// their own recorder, and the system only ever reads it through the door's Installed().
//
// Validity: Get() and Set() are safe from any thread. The pointer Get() returns stays valid until
// the next Set(), so replace an implementation only while nothing uses it (between tests).

#include <memory>
#include <mutex>
#include <utility>

namespace platform {

template <class Door>
class Installation {
  public:
    // The installed implementation, or null when none is.
    static Door* Get() {
        auto& slot = TheSlot();
        std::lock_guard lock(slot.mutex);
        return slot.door.get();
    }

    // Installs `door` (null uninstalls).
    static void Set(std::shared_ptr<Door> door) {
        auto& slot = TheSlot();
        {
            std::lock_guard lock(slot.mutex);
            slot.door.swap(door);
        }
        // `door` now holds the previous one; it is released outside the lock so that its
        // destructor may itself call Get().
    }

  private:
    struct Slot {
        std::mutex mutex;
        std::shared_ptr<Door> door;
    };
    static Slot& TheSlot() {
        static Slot slot;
        return slot;
    }
};

}  // namespace platform
