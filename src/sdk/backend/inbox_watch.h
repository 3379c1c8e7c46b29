#pragma once
// Whether anything may have come into the inbox folder since a look found no message there, so
// that the looks every second of the run's clock can leave the folder alone while it stays empty:
// a look otherwise locks the folder, reads the record of handled messages and lists the folder,
// which on a virtual clock is done thousands of times a wall second. The kernel tells of every
// entry made or moved into the folder; where it can't (no watch to be had, its queue overflowed,
// the folder itself removed or moved), every look lists the folder as before.

#include <filesystem>

namespace local_backend {

class InboxWatch {
  public:
    // Watches `folder` (none when empty, or when it can't be watched).
    explicit InboxWatch(const std::filesystem::path& folder);
    ~InboxWatch();
    InboxWatch(const InboxWatch&) = delete;
    InboxWatch& operator=(const InboxWatch&) = delete;

    // False only when the last look found the folder without messages and nothing has been
    // made or moved into it since.
    bool MayHoldMessages();
    // What a look that listed the folder found; a look that found messages, or took some of
    // them, counts as not empty, so that the next look lists the folder again.
    void Looked(bool foundNone);

  private:
    int fd_ = -1;
    bool empty_ = false;  // the last look found no message and nothing came since
};

}  // namespace local_backend
