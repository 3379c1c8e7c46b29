#include "engine/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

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

RecordFile::RecordFile(std::filesystem::path file, std::string purpose, std::size_t maxBytes)
    : file_(std::move(file)), purpose_(std::move(purpose)), maxBytes_(maxBytes) {}

std::optional<std::string> RecordFile::Append(const std::string& line) {
    if (file_.empty() || ended_) return std::nullopt;
    if (written_ + line.size() > maxBytes_) {
        return End("this run has written its " + std::to_string(maxBytes_) + " bytes");
    }
    if (!stream_) {
        std::error_code error;
        std::filesystem::create_directories(file_.parent_path(), error);
        if (error) return End(error.message());
        // The data folder is the user's: a link planted under the file's name is refused, never
        // followed.
        Result<AppendedFile> opened = OpenForAppending(file_);
        if (!opened) return End(opened.error());
        stream_ = std::move(opened).value();
    }
    const bool written = std::fwrite(line.data(), 1, line.size(), stream_.get()) == line.size();
    if (!written || std::fflush(stream_.get()) != 0) {
        const int error = errno;
        stream_.reset();
        return End(Reason(error));
    }
    written_ += line.size();
    return std::nullopt;
}

std::string RecordFile::End(const std::string& why) {
    ended_ = true;
    stream_.reset();
    return purpose_ + ": cannot write " + file_.string() + " (" + why +
           "); events are kept in memory only from now on";
}

}  // namespace engine
