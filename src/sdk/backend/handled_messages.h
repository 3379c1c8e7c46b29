#pragma once
// The local backend's record of the messages it has handed to the app, kept in the data folder
// (messages-handled.json) so that a message is handed over once, also across runs. A message is
// recorded before it is handed over: a run that dies in between has recorded a message it never
// delivered, which loses that message rather than ever granting it twice.
//
// The file is replaced whole on every record (engine/data_file.h), never read through a link,
// and holds the latest kMaxKept keys, oldest first:
//   {"handled": ["data:0123456789abcdef", "id:spring-gift-1"]}
// A file that can't be read as a record is kept aside as messages-handled.json.damaged (then
// .damaged-2, ...) and reported, and the record starts empty. Not safe across threads or
// processes by itself: its owner locks, and reloads under the lock.

#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>
#include <unordered_set>

#include "engine/result.h"

namespace local_backend {

class HandledMessages {
  public:
    static constexpr const char* kFileName = "messages-handled.json";
    // Enough for years of messages; an older key dropped could only matter if its very message
    // came back after ten thousand others.
    static constexpr std::size_t kMaxKept = 10000;
    static constexpr std::size_t kMaxFileBytes = 4u * 1024u * 1024u;

    // Loads the record in `dataFolder`; an empty folder keeps the record in memory only. It keeps
    // the latest `maxKept` keys (fewer only for tests).
    explicit HandledMessages(std::filesystem::path dataFolder, std::size_t maxKept = kMaxKept);

    // Reads the record again, as another process on the same data folder may have added to it.
    void Reload();

    bool Contains(const std::string& key) const;
    // Adds `key` and writes the record; on a failure to write, the key is not recorded.
    engine::Status Record(const std::string& key);

    std::size_t size() const { return order_.size(); }
    const std::filesystem::path& file() const { return file_; }

  private:
    void Load();
    void KeepAside(const std::string& why);

    std::filesystem::path file_;
    std::size_t maxKept_;
    std::deque<std::string> order_;
    std::unordered_set<std::string> keys_;
};

}  // namespace local_backend
