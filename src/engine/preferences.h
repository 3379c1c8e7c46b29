#pragma once
// The key-value store that holds the game's saved progress and settings. Values live in memory
// and reach the disk on Save(), which replaces the file atomically: a crash or a kill mid-save
// leaves the previous file whole. A file that cannot be read as a store is never reset silently:
// it is kept aside under a new name and reported, and the store starts empty.
//
// The file is human readable JSON, one object keyed by preference key:
//   {"CompletedLevel": {"type": "int", "value": 3}, "Name": {"type": "text", "value": "x"}}

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

namespace engine {

class PreferenceStore {
  public:
    // Files larger than this are taken as damaged rather than read.
    static constexpr std::uintmax_t kMaxFileBytes = 4u * 1024u * 1024u;

    // Loads `file` if it exists.
    explicit PreferenceStore(std::filesystem::path file);
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A key that is missing or holds another type reads as `fallback`.
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, std::string fallback = "") const;

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    // Text that is not valid UTF-8 is stored with its bad bytes replaced (and a warning logged),
    // so that what is read back now matches what a later session will load.
    void SetString(const std::string& key, std::string value);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the whole store to the file; false (with an error logged) when it could not, in
    // which case the previous file is untouched. Skips writing when nothing changed since the
    // last successful save.
    bool Save();
    // True when there are changes that have not been saved.
    bool IsDirty() const;

    const std::filesystem::path& file() const { return file_; }
    // Where a damaged file found at load was kept; empty when the file loaded cleanly.
    std::optional<std::filesystem::path> damagedCopy() const;

  private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    void Put(const std::string& key, Value value);

    const std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::map<std::string, Value, std::less<>> values_;
    unsigned long long changes_ = 0;       // counts every change to values_
    unsigned long long savedChanges_ = 0;  // changes_ as of the last successful save
    std::optional<std::filesystem::path> damagedCopy_;
    // Set when a damaged file could not be moved aside: saving would overwrite it.
    bool saveBlocked_ = false;
    std::mutex saveMutex_;  // one save at a time: they share the temporary file
};

}  // namespace engine
