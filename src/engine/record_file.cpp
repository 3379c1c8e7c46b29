#include "engine/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace engine {

void FileCloser::operator()(std::FILE* file) const {
    if (file != nullptr) std::fclose(file);
}

namespace {

constexpr const char* kLink = "it is a symbolic link, and records are never written through one";
constexpr const char* kNotAFile = "it is not a regular file, and records are written only to one";

std::string Reason(int error) {
    return std::generic_category().message(error);
}

}  // namespace

Result<AppendedFile> OpenForAppending(const std::filesystem::path& file) {
    // The name's last part is never followed; a pipe under the name would otherwise hold the open
    // until something read from it, so the open does not wait.
    constexpr int kFlags = O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    const int descriptor = ::open(file.c_str(), kFlags, 0666);
    if (descriptor < 0) {
        const int error = errno;
        std::error_code ignored;
        const auto status = std::filesystem::symlink_status(file, ignored);
        if (std::filesystem::is_symlink(status)) return Failure{kLink};
        if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
            return Failure{kNotAFile};
        }
        return Failure{Reason(error)};
    }
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return Failure{kNotAFile};
    }
    // Writes to the file itself wait as writes to a file do.
    ::fcntl(descriptor, F_SETFL, O_APPEND);
    std::FILE* stream = ::fdopen(descriptor, "ab");
    if (stream == nullptr) {
        const int error = errno;
        ::close(descriptor);
        return Failure{Reason(error)};
    }
    return AppendedFile(stream);
}

}  // namespace engine
