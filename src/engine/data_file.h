#pragma once
// Whole files of the data folder that the program reads and replaces: the preference store and
// the local backend's record of handled messages. A file may be read by a later process after
// this one died at any moment, and a name in the data folder may have been planted by someone
// else, so:
// - ReadCapped reads at most a given size, and only a regular file;
// - WriteAtomically replaces a file so that, whenever the process dies, the file holds either the
//   old text or the new one in full; its temporary lies beside the file, named after it, the
//   process and the write ("<file>.tmp-<pid>-<n>"), and is locked until renamed into place;
// - WriteAtomicallyThroughSpare does the same for a file saved again and again, writing over a
//   spare beside it ("<file>.spare") and trading the two names;
// - RemoveLeftoverTemporaries clears away the temporaries of writes that died, once no lock shows
//   a write still busy with them.
// Safe from any thread; nothing is kept between calls.

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/result.h"

namespace engine {

// Whether a file reached through a symbolic link may be read.
enum class Links { Follow, Refuse };

// The whole of `file`, or why not in a few words ("it is larger than 4096 bytes", "it is not a
// regular file", "it cannot be opened"), for the caller to put the file's name in front. The file
// is read in pieces up to one byte past `maxBytes` rather than by the size it claims.
Result<std::string> ReadCapped(const std::filesystem::path& file, std::uintmax_t maxBytes,
                               Links links = Links::Follow);

// Replaces `file` with `text`, the folder made when missing; the failure says what could not be
// done and to which file.
Status WriteAtomically(const std::filesystem::path& file, const std::string& text);

// WriteAtomically for a file that is replaced again and again, such as the preference store:
// the text goes into a spare beside it ("<file>.spare"), locked while it is written, which then
// trades names with the file in one step, so that the spare holds the text before. Writing over
// a file that is there costs the disk a good deal less than making a new one at every save.
// Where the spare can't be had (another process is writing it, it is no plain file of its own,
// the file system has no locks) or the file system can't trade names, it writes as
// WriteAtomically does. Either way the file holds the old text or the new one in full.
Status WriteAtomicallyThroughSpare(const std::filesystem::path& file, const std::string& text);

// Whether WriteAtomically waits for the disk (the new text, then the folder's entry for it)
// before it returns: on unless turned off, so that a save outlives a power cut as well as a kill.
// Off is for a data folder that is scratch, such as the simulator's sessions: files are still
// replaced whole, so a killed process leaves the old text or the new one, but what reached the
// page cache only may be lost to a power cut or a crash of the machine. Set once, at the start.
void SetSyncedWrites(bool synced);
bool SyncedWrites();

// Removes the temporaries of WriteAtomically that writes which died left beside `file`: only
// names of its form, only regular files, and only when no write holds their lock. Returns how
// many were removed.
int RemoveLeftoverTemporaries(const std::filesystem::path& file);

}  // namespace engine
