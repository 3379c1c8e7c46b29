#pragma once
// Files the program appends records to: the log file and the local backend's analytics. Their
// names lie in folders a user or another program can write to, so they are opened in a way that
// a name planted in their place (a link to another file, a pipe) can't take the records
// anywhere else.

#include <cstdio>
#include <filesystem>
#include <memory>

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

}  // namespace engine
