#include "engine/data_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    return fs::path(file).concat(suffix);
}

std::string Describe(const std::string& what, const fs::path& path, int error) {
    return what + " '" + path.string() + "': " + std::strerror(error);
}

// Writes `text` from the start of the file.
bool WriteAll(int fd, const std::string& text) {
    const char* data = text.data();
    std::size_t left = text.size();
    off_t at = 0;
    while (left > 0) {
        const ssize_t written = ::pwrite(fd, data, left, at);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        at += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// The temporaries of saves: "<file>.tmp-<pid>-<n>". The process id keeps two processes apart
// and the count two saves of one process; a name taken all the same (a process of the same id
// that died, or one of another pid namespace) is skipped, as the file is made only if new.
constexpr const char* kTemporaryInfix = ".tmp";
std::atomic<unsigned long long> gTemporaries{0};

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether `name` is that of a temporary of the store file named `storeName`, in either the
// present form or the fixed ".tmp" that every save once used.
bool IsTemporaryName(std::string_view name, std::string_view storeName) {
    const std::string prefix = std::string(storeName) + kTemporaryInfix;
    if (!name.starts_with(prefix)) return false;
    std::string_view rest = name.substr(prefix.size());
    if (rest.empty()) return true;
    if (!rest.starts_with('-')) return false;
    rest.remove_prefix(1);
    const auto dash = rest.find('-');
    return dash != std::string_view::npos && AllDigits(rest.substr(0, dash)) &&
           AllDigits(rest.substr(dash + 1));
}

// Whether `path` still names the file open as `fd`.
bool StillNamed(int fd, const fs::path& path) {
    struct stat opened = {};
    struct stat named = {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Removes the temporaries that saves which died left beside `file`: only names of ours, only
// regular files, and only once their lock shows that no save is writing them. Where locks are
// not to be had, nothing is removed: a leftover costs some room, never a save.
}  // namespace

int RemoveLeftoverTemporaries(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string storeName = file.filename().string();
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    int removed = 0;
    for (const fs::directory_iterator end; !error && entries != end; entries.increment(error)) {
        const fs::path path = entries->path();
        if (!IsTemporaryName(path.filename().string(), storeName)) continue;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened = {};
        // Named again after locking: the file may have been renamed into place or removed, and
        // another file made under its name, since it was opened.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(fd, path) &&
            ::unlink(path.c_str()) == 0) {
            ++removed;
        }
        ::close(fd);
    }
    return removed;
}

namespace {

// A new temporary beside `file`, open for writing and locked, so that a store clearing away
// leftovers leaves it alone; -1 (with `failure` set) when none could be made.
int CreateTemporary(const fs::path& file, fs::path& temporary, std::string& failure) {
    constexpr int kAttempts = 100;
    int cause = EEXIST;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        temporary =
            WithSuffix(file, std::string(kTemporaryInfix) + "-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(++gTemporaries));
        const int fd =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) {
            cause = errno;
            if (cause == EEXIST) continue;
            break;
        }
        // A file system without locks still saves; only its leftovers then stay. A lock held by
        // another store means it is clearing this file away as a leftover (it got here between
        // the making and the locking), as does the name no longer being this file's.
        const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if ((locked || errno != EWOULDBLOCK) && StillNamed(fd, temporary)) return fd;
        ::close(fd);
    }
    failure = Describe("cannot create a temporary file", temporary, cause);
    return -1;
}

}  // namespace

namespace {
std::atomic<bool> gSyncedWrites{true};
}  // namespace

void SetSyncedWrites(bool synced) {
    gSyncedWrites.store(synced, std::memory_order_relaxed);
}

bool SyncedWrites() {
    return gSyncedWrites.load(std::memory_order_relaxed);
}

// Replaces `file` with `text` so that, whenever the process dies, the file holds either the old
// or the new text in full: the new text goes to a temporary file of this save's own beside it,
// reaches the disk, and only then is renamed over the old one.
namespace {

bool SyncFolder(const fs::path& folder, std::string& failure) {
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        failure = Describe("cannot open the folder", folder, errno);
        return false;
    }
    // Some file systems cannot sync a folder and say so with EINVAL; nothing more can be done.
    const bool ok = ::fsync(folderFd) == 0 || errno == EINVAL;
    const int cause = errno;
    ::close(folderFd);
    if (!ok) failure = Describe("cannot sync the folder", folder, cause);
    return ok;
}

bool MakeFolder(const fs::path& folder, std::string& failure) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) failure = "cannot create the folder '" + folder.string() + "': " + error.message();
    return !error;
}

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

bool WriteAtomicallyOrSay(const fs::path& file, const std::string& text, std::string& failure) {
    const fs::path folder = FolderOf(file);
    if (!MakeFolder(folder, failure)) return false;
    fs::path temporary;
    const int fd = CreateTemporary(file, temporary, failure);
    if (fd < 0) return false;
    const bool synced = SyncedWrites();
    bool ok = WriteAll(fd, text);
    if (ok && synced) ok = ::fsync(fd) == 0;
    int cause = errno;
    // Renamed while still open and locked, so that no other store takes it for a leftover first.
    if (ok && ::rename(temporary.c_str(), file.c_str()) != 0) {
        cause = errno;
        ::unlink(temporary.c_str());
        ::close(fd);
        failure = Describe("cannot replace", file, cause);
        return false;
    }
    if (!ok) ::unlink(temporary.c_str());
    // Some file systems report a failed write only when the file is closed.
    if (::close(fd) != 0 && ok) {
        ok = false;
        cause = errno;
    }
    if (!ok) {
        failure = Describe("cannot write", temporary, cause);
        return false;
    }
    // The rename itself is only durable once the folder's entry list reaches the disk.
    return !synced || SyncFolder(folder, failure);
}

}  // namespace

Status WriteAtomically(const fs::path& file, const std::string& text) {
    std::string failure;
    if (WriteAtomicallyOrSay(file, text, failure)) return {};
    return Failure{failure};
}

namespace {

constexpr const char* kSpareSuffix = ".spare";

// The spare of `file`, open and locked, once it is a plain file of its own under that name; -1
// when it can't be had so.
int OpenSpare(const fs::path& spare) {
    constexpr int kAttempts = 10;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Not blocking: a FIFO planted under the name must not stop the save.
        const int fd =
            ::open(spare.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0) return -1;
        struct stat opened = {};
        // Never waiting: a save of another process holds the lock for a moment, and one that is
        // stopped would hold it for ever.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &opened) != 0 ||
            !S_ISREG(opened.st_mode) || opened.st_nlink != 1) {
            ::close(fd);
            return -1;
        }
        // Another save may have traded it into place between the opening and the locking.
        if (StillNamed(fd, spare)) return fd;
        ::close(fd);
    }
    return -1;
}

enum class SpareWrite { Written, Failed, NotHad };

SpareWrite WriteThroughSpare(const fs::path& file, const std::string& text, std::string& failure) {
    const fs::path folder = FolderOf(file);
    if (!MakeFolder(folder, failure)) return SpareWrite::Failed;
    // Only a plain file (or none yet) is traded: anything else is WriteAtomically's to refuse.
    struct stat current = {};
    const bool exists = ::lstat(file.c_str(), &current) == 0;
    if (exists ? !S_ISREG(current.st_mode) : errno != ENOENT) return SpareWrite::NotHad;
    const fs::path spare = WithSuffix(file, kSpareSuffix);
    const int fd = OpenSpare(spare);
    if (fd < 0) return SpareWrite::NotHad;
    const bool synced = SyncedWrites();
    // Over the save before: what is left of it past the new text is cut off.
    if (!WriteAll(fd, text) || ::ftruncate(fd, static_cast<off_t>(text.size())) != 0 ||
        (synced && ::fdatasync(fd) != 0)) {
        failure = Describe("cannot write", spare, errno);
        ::close(fd);
        return SpareWrite::Failed;
    }
    // Traded while still locked, so that no other save writes over it meanwhile.
    if (::renameat2(AT_FDCWD, spare.c_str(), AT_FDCWD, file.c_str(), RENAME_EXCHANGE) != 0) {
        const int cause = errno;
        if (cause != ENOENT) {
            ::close(fd);
            return SpareWrite::NotHad;
        }
        // No file yet: the spare becomes it.
        if (::rename(spare.c_str(), file.c_str()) != 0) {
            failure = Describe("cannot replace", file, errno);
            ::close(fd);
            return SpareWrite::Failed;
        }
    }
    // Some file systems report a failed write only when the file is closed.
    if (::close(fd) != 0) {
        failure = Describe("cannot write", file, errno);
        return SpareWrite::Failed;
    }
    return !synced || SyncFolder(folder, failure) ? SpareWrite::Written : SpareWrite::Failed;
}

}  // namespace

Status WriteAtomicallyThroughSpare(const fs::path& file, const std::string& text) {
    std::string failure;
    switch (WriteThroughSpare(file, text, failure)) {
        case SpareWrite::Written:
            return {};
        case SpareWrite::Failed:
            return Failure{failure};
        case SpareWrite::NotHad:
            break;
    }
    return WriteAtomically(file, text);
}

Result<std::string> ReadCapped(const fs::path& file, std::uintmax_t maxBytes, Links links) {
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    if (links == Links::Refuse) flags |= O_NOFOLLOW;
    const int fd = ::open(file.c_str(), flags);
    if (fd < 0) {
        if (errno == ELOOP && links == Links::Refuse) {
            return Failure{"it is a symbolic link, and files are never read through one here"};
        }
        return Failure{"it cannot be opened"};
    }
    struct stat opened = {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return Failure{"it is not a regular file"};
    }
    std::string text;
    char piece[64 * 1024];
    bool bad = false;
    while (text.size() <= maxBytes) {
        const ssize_t got = ::read(fd, piece, sizeof piece);
        if (got < 0) {
            if (errno == EINTR) continue;
            bad = true;
            break;
        }
        if (got == 0) break;
        text.append(piece, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (bad) return Failure{"it cannot be read"};
    if (text.size() > maxBytes) {
        return Failure{"it is larger than " + std::to_string(maxBytes) + " bytes"};
    }
    return text;
}

}  // namespace engine
