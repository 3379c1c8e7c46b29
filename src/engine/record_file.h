#pragma once
// Files the program appends records to: the log file and the local backend's analytics. Their
// names lie in folders a user or another program can write to, so they are opened in a way that
// a name planted in their place (a link to another file, a pipe) can't take the records
// anywhere else.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/result.h"

namespace engine {

struct FileCloser {
    void operator()(std::FILE* file) const;
};
using AppendedFile = std::unique_ptr<std::FILE, FileCloser>;

// Opens `file` for appending, made when missing (as fopen makes it). A name that is a symbolic
// link, or anything but a regular file, is refused, and nothing is written: records go to that
// file or nowhere. The handle is closed in programs started from this one. The failure says why
// in a few words ("it is a symbolic link, and records are never written through one"), for the
// caller to put the file's name and its purpose in front.
Result<AppendedFile> OpenForAppending(const std::filesystem::path& file);

// One file of JSON lines that records are appended to, opened with OpenForAppending on the first
// line (its folder made when missing) and flushed per line, so that a crash keeps every record
// written before it. The first failure to open or write ends the file's part: later lines are
// dropped, and the one line to log says so. Not locked: the owner serialises its calls.
class RecordFile {
  public:
    // `purpose` names the records in that line ("analytics", "ads"); an empty `file` takes no
    // lines at all. `maxBytes` caps what this run appends, so that a long run does not fill the
    // disk: the line that would pass it is dropped, and so is everything after it.
    RecordFile(std::filesystem::path file, std::string purpose, std::size_t maxBytes);

    // Appends one line (which ends in a newline). Returns the line to log the first time the
    // file cannot take a line; nothing afterwards.
    std::optional<std::string> Append(const std::string& line);

    const std::filesystem::path& file() const { return file_; }
    // The file was given, and no line has been dropped so far.
    bool writing() const { return !file_.empty() && !ended_; }

  private:
    std::string End(const std::string& why);

    std::filesystem::path file_;
    std::string purpose_;
    std::size_t maxBytes_;
    std::size_t written_ = 0;
    AppendedFile stream_;
    bool ended_ = false;
};

}  // namespace engine
