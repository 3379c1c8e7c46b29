#pragma once
// The key-value store that holds the game's saved progress and settings. Values live in memory
// and reach the disk on Save(), which replaces the file atomically: a crash or a kill mid-save
// leaves the previous file whole, and two processes saving to one file at once each put a whole
// file of their own in place. A file that cannot be read as a store is never reset silently: it
// is kept aside under a new name and reported, and the store starts empty.
//
// Each save writes the spare beside the store ("preferences.json.spare"), locked, and trades
// names with the store in one step, so that the spare then holds the save before. When the spare
// can't be had (another process is saving) it writes a temporary file of its own instead, named
// after the store, the process and the save ("preferences.json.tmp-<pid>-<n>"), and holds a lock
// on it until it has been renamed into place. One left behind by a save that died (or
// "preferences.json.tmp", the one name that every save once used) is removed when a store loads,
// once no lock shows a save still writing it.
//
// The file is human readable JSON, one object keyed by preference key:
//   {"CompletedLevel": {"type": "int", "value": 3}, "Name": {"type": "text", "value": "x"}}

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "engine/result.h"

namespace engine {

class PreferenceStore {
  public:
    using Value = std::variant<int, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    // Files larger than this are taken as damaged rather than read.
    static constexpr std::uintmax_t kMaxFileBytes = 4u * 1024u * 1024u;

    // Loads `file` if it exists, and clears away the temporaries of saves that died.
    explicit PreferenceStore(std::filesystem::path file);
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A key that is missing or holds another type reads as `fallback`.
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, std::string fallback = "") const;

    // Text that is not valid UTF-8 is stored with its bad bytes replaced (and a warning logged),
    // so that what is read back now matches what a later session will load; so is a key, by
    // every call alike. For the same reason every NaN is stored as the one quiet NaN.
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, std::string value);

    bool HasKey(const std::string& key) const;
    // Every key and its value, in key order: for comparing stores and for diagnostics.
    Values values() const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the whole store to the file; a failure (also logged) when it could not, in which
    // case the previous file is untouched and the changes stay unsaved. Skips writing when
    // nothing changed since the last successful save.
    Status Save();
    // True when there are changes that have not been saved.
    bool IsDirty() const;
    // Asks for a Save() at the owner's next safe moment: the runtime saves at the end of the
    // frame. For the moments when progress changes for good (a reward paid, a purchase, a
    // setting closed), so that a crash from then on keeps it; any number of requests before that
    // moment make one write.
    void RequestSave();
    // Whether a save was requested since the last call; the request is taken either way.
    bool TakeSaveRequest();
    // How many times this store has written its file (saves that found nothing changed write
    // nothing).
    unsigned long long writes() const;

    const std::filesystem::path& file() const { return file_; }
    // Where a damaged file found at load was kept; empty when the file loaded cleanly.
    std::optional<std::filesystem::path> damagedCopy() const;

  private:
    void Load();
    void Put(const std::string& key, Value value);

    const std::filesystem::path file_;
    mutable std::mutex mutex_;
    Values values_;
    unsigned long long changes_ = 0;       // counts every change to values_
    unsigned long long savedChanges_ = 0;  // changes_ as of the last successful save
    std::optional<std::filesystem::path> damagedCopy_;
    // Set when a damaged file could not be moved aside: saving would overwrite it.
    bool saveBlocked_ = false;
    // Apart from the lock: the runtime asks at the end of every frame.
    std::atomic<bool> saveRequested_{false};
    unsigned long long writes_ = 0;
    std::mutex saveMutex_;  // one save at a time, so that an older copy never lands last
};

}  // namespace engine
