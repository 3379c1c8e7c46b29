/*
 * Keeps a bounded list of message keys in memory and mirrors it in a JSON file, so that a lookup
 * needs no disk access. Two containers hold the same keys and must change together: order_ gives
 * the age that decides which key is dropped, keys_ the quick lookup. Load fills both from the
 * file, while Record writes the file first and changes them afterwards. Without a data folder
 * file_ is empty and the disk steps are skipped.
 */
#include "sdk/backend/handled_messages.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/data_file.h"
#include "engine/log.h"
#include "platform/json.h"

namespace local_backend {

namespace fs = std::filesystem;

// maxKept is held between 1 and kMaxKept: 0 becomes 1, so that Record can't drop the very key it
// adds.
HandledMessages::HandledMessages(fs::path dataFolder, std::size_t maxKept)
    : file_(dataFolder.empty() ? fs::path() : dataFolder / kFileName),
      maxKept_(std::max<std::size_t>(1, std::min(maxKept, kMaxKept))) {
    if (file_.empty()) return;
    if (const int removed = engine::RemoveLeftoverTemporaries(file_); removed > 0) {
        engine::LogInfo("Messaging: removed " + std::to_string(removed) +
                        " temporary file(s) of records that did not finish");
    }
    Load();
}

void HandledMessages::Reload() {
    if (file_.empty()) return;
    order_.clear();
    keys_.clear();
    Load();
}

bool HandledMessages::Contains(const std::string& key) const {
    return keys_.contains(key);
}

void HandledMessages::Load() {
    if (file_.empty()) return;
    std::error_code error;
    // Looks at the entry itself, not at a link's target, so a dangling link is not taken for a
    // missing record and goes on to the read, which refuses links.
    if (fs::symlink_status(file_, error).type() == fs::file_type::not_found) return;
    engine::Result<std::string> text =
        engine::ReadCapped(file_, kMaxFileBytes, engine::Links::Refuse);
    if (!text) return KeepAside(text.error());
    json::Limits limits;
    limits.maxBytes = kMaxFileBytes;
    limits.maxDepth = 2;
    // Room for the object, its list and kMaxKept keys.
    limits.maxValues = kMaxKept + 2;
    engine::Result<json::Value> parsed = json::Parse(*text, limits);
    if (!parsed) return KeepAside("it is not a record: " + parsed.error());
    const json::Value& handled = (*parsed)["handled"];
    if (!parsed->IsObject() || !handled.IsArray()) {
        return KeepAside("it is not an object with a \"handled\" list");
    }
    for (const json::Value& key : handled.elements()) {
        if (!key.IsText()) return KeepAside("an entry of \"handled\" is not text");
        // A repeated key keeps its first place: "a", "b", "a" loads as "a", "b". Pushing it twice
        // would break the match between order_ and keys_.
        if (keys_.insert(*key.Text()).second) order_.push_back(*key.Text());
    }
    while (order_.size() > maxKept_) {
        keys_.erase(order_.front());
        order_.pop_front();
    }
}

void HandledMessages::KeepAside(const std::string& why) {
    order_.clear();
    keys_.clear();
    for (int n = 1; n <= 100; ++n) {
        fs::path aside =
            fs::path(file_).concat(n == 1 ? ".damaged" : ".damaged-" + std::to_string(n));
        std::error_code error;
        // A taken name is passed over, so an earlier damaged record is not overwritten by the
        // rename.
        if (fs::symlink_status(aside, error).type() != fs::file_type::not_found) continue;
        fs::rename(file_, aside, error);
        if (!error) {
            engine::LogError("Messaging: the record of handled messages " + file_.string() +
                             " is damaged (" + why + "); kept aside as " + aside.string() +
                             ", and messages handled before may be handed over again");
            return;
        }
        break;
    }
    engine::LogError("Messaging: the record of handled messages " + file_.string() +
                     " is damaged (" + why + ") and could not be kept aside");
}

engine::Status HandledMessages::Record(const std::string& key) {
    if (keys_.contains(key)) return {};
    // Works on a copy, so a failed write returns with order_ and keys_ untouched.
    std::deque<std::string> order = order_;
    order.push_back(key);
    while (order.size() > maxKept_) order.pop_front();
    if (!file_.empty()) {
        nlohmann::ordered_json document;
        document["handled"] = nlohmann::ordered_json::array();
        for (const auto& kept : order) document["handled"].push_back(kept);
        const engine::Status written = engine::WriteAtomically(
            file_,
            document.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
        if (!written) return written;
    }
    // The new list is no longer than the old one just when the oldest key was dropped: with a
    // limit of 3, a, b, c plus d gives b, c, d, and a leaves keys_. This must come before order_
    // is replaced.
    if (order.size() <= order_.size()) keys_.erase(order_.front());
    order_ = std::move(order);
    keys_.insert(key);
    return {};
}

}  // namespace local_backend
