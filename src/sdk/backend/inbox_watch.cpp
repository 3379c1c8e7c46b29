#include "sdk/backend/inbox_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace local_backend {

namespace {

// What can bring an entry into the folder, and what leaves the watch unable to tell.
constexpr std::uint32_t kArrivals = IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB;

}  // namespace

InboxWatch::InboxWatch(const std::filesystem::path& folder) {
    if (folder.empty()) return;
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) return;
    if (::inotify_add_watch(fd_, folder.c_str(), kArrivals | IN_ONLYDIR) < 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

InboxWatch::~InboxWatch() {
    if (fd_ >= 0) ::close(fd_);
}

bool InboxWatch::MayHoldMessages() {
    if (fd_ < 0) return true;
    // Every event counts as an arrival, also an overflow of the queue and the end of the watch
    // (the folder removed or moved away): after those the watch tells nothing any more.
    alignas(inotify_event) char events[4096];
    for (;;) {
        const ssize_t got = ::read(fd_, events, sizeof events);
        if (got > 0) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                if (event->mask & (IN_Q_OVERFLOW | IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) {
                    ::close(fd_);
                    fd_ = -1;
                    return true;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
            empty_ = false;
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno == EAGAIN) return !empty_;
        // Anything else: the watch can't be read, so it tells nothing.
        ::close(fd_);
        fd_ = -1;
        return true;
    }
}

void InboxWatch::Looked(bool foundNone) {
    empty_ = foundNone;
}

}  // namespace local_backend
