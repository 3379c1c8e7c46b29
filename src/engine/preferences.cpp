#include "engine/preferences.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/data_file.h"
#include "engine/log.h"

namespace engine {

namespace fs = std::filesystem;
using Json = nlohmann::json;

static_assert(std::numeric_limits<int>::digits == 31, "preference ints are 32-bit");
static_assert(std::numeric_limits<float>::is_iec559, "preference floats are 32-bit IEEE");

namespace {

constexpr const char* kIntType = "int";
constexpr const char* kFloatType = "float";
constexpr const char* kTextType = "text";

// JSON has no numbers for these, so they are written as text in a float entry.
constexpr const char* kNan = "nan";
constexpr const char* kInfinity = "inf";
constexpr const char* kMinusInfinity = "-inf";

// Doubles from here up round to infinity as floats. Just below it they round to the largest
// float, which is how the shortest text of that float ("3.4028235e+38") reads back.
constexpr double kFloatOverflow = static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;

// The shape is an object of small objects, so nothing in a sound file nests deeper than this.
constexpr int kMaxContainerDepth = 1;

struct Damaged {
    std::string reason;
};

std::string Quoted(const std::string& text) {
    // Keys come from a file that may be hostile: keep messages short.
    constexpr std::size_t kLimit = 60;
    if (text.size() <= kLimit) return "'" + text + "'";
    return "'" + text.substr(0, kLimit) + "...'";
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    return fs::path(file).concat(suffix);
}

// The JSON for a float that reads back as exactly the same float. The shortest text that does
// so is preferred because the file is meant to be read by people (0.1 rather than
// 0.100000001490116); the exact double is the fallback should that text not read back exactly.
Json FloatToJson(float value) {
    if (std::isnan(value)) return kNan;
    if (std::isinf(value)) return value > 0 ? kInfinity : kMinusInfinity;
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = 0.0;
    const auto read = std::from_chars(text, written.ptr, shortest);
    const auto narrowed = static_cast<float>(shortest);
    if (written.ec == std::errc() && read.ec == std::errc() && narrowed == value &&
        std::signbit(narrowed) == std::signbit(value)) {
        return shortest;
    }
    return static_cast<double>(value);
}

Json ValueToJson(const std::variant<int, float, std::string>& value) {
    Json entry = Json::object();
    if (const int* number = std::get_if<int>(&value)) {
        entry["type"] = kIntType;
        entry["value"] = *number;
    } else if (const float* real = std::get_if<float>(&value)) {
        entry["type"] = kFloatType;
        entry["value"] = FloatToJson(*real);
    } else {
        entry["type"] = kTextType;
        entry["value"] = std::get<std::string>(value);
    }
    return entry;
}

std::variant<int, float, std::string> EntryFromJson(const std::string& key, const Json& entry) {
    if (!entry.is_object() || entry.size() != 2 || !entry.contains("type") ||
        !entry.contains("value") || !entry["type"].is_string()) {
        throw Damaged{"entry " + Quoted(key) + " is not an object of a type and a value"};
    }
    const auto& type = entry["type"].get_ref<const std::string&>();
    const Json& value = entry["value"];
    if (type == kIntType) {
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            if (number <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                return static_cast<int>(number);
            }
        } else if (value.is_number_integer()) {
            const auto number = value.get<std::int64_t>();
            if (number >= std::numeric_limits<int>::min() &&
                number <= std::numeric_limits<int>::max()) {
                return static_cast<int>(number);
            }
        } else {
            throw Damaged{"int entry " + Quoted(key) + " does not hold a whole number"};
        }
        throw Damaged{"int entry " + Quoted(key) + " is outside the 32-bit range"};
    }
    if (type == kFloatType) {
        if (value.is_string()) {
            const auto& text = value.get_ref<const std::string&>();
            if (text == kNan) return std::numeric_limits<float>::quiet_NaN();
            if (text == kInfinity) return std::numeric_limits<float>::infinity();
            if (text == kMinusInfinity) return -std::numeric_limits<float>::infinity();
        } else if (value.is_number()) {
            const auto number = value.get<double>();
            if (std::fabs(number) < kFloatOverflow) {
                return static_cast<float>(number);
            }
            throw Damaged{"float entry " + Quoted(key) + " is outside the 32-bit range"};
        }
        throw Damaged{"float entry " + Quoted(key) + " does not hold a number"};
    }
    if (type == kTextType) {
        if (!value.is_string()) throw Damaged{"text entry " + Quoted(key) + " does not hold text"};
        return value.get<std::string>();
    }
    throw Damaged{"entry " + Quoted(key) + " has an unknown type " + Quoted(type)};
}

std::string ReadStoreFile(const fs::path& file) {
    Result<std::string> text = ReadCapped(file, PreferenceStore::kMaxFileBytes);
    if (!text) throw Damaged{text.error()};
    return std::move(text).value();
}

std::map<std::string, std::variant<int, float, std::string>, std::less<>> Parse(
    const std::string& text) {
    // Refusing deep nesting while parsing keeps a hostile file from building a huge tree.
    const Json::parser_callback_t guard = [](int depth, Json::parse_event_t event, Json&) {
        const bool opens =
            event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        if (opens && depth > kMaxContainerDepth) throw Damaged{"it nests deeper than a store"};
        return true;
    };
    Json document;
    try {
        document = Json::parse(text, guard);
    } catch (const Json::exception& error) {
        throw Damaged{std::string("it is not valid JSON: ") + error.what()};
    }
    if (!document.is_object()) throw Damaged{"it is not a JSON object"};
    std::map<std::string, std::variant<int, float, std::string>, std::less<>> values;
    for (const auto& [key, entry] : document.items())
        values.emplace(key, EntryFromJson(key, entry));
    return values;
}

bool SameValue(const std::variant<int, float, std::string>& a,
               const std::variant<int, float, std::string>& b) {
    if (a.index() != b.index()) return false;
    // Bitwise, so that storing NaN again is no change and -0 replacing 0 is one.
    if (const float* real = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*real) ==
               std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

// Whether JSON can carry `text`: UTF-8 with no stray or missing continuation bytes, no overlong
// forms, no surrogates and nothing past U+10FFFF. Checked without allocating, as keys are looked
// up every frame.
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra = 0;
        std::uint32_t point = 0, least = 0;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1, point = lead & 0x1Fu, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, point = lead & 0x0Fu, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, point = lead & 0x07u, least = 0x10000;
        } else {
            return false;
        }
        if (text.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            point = (point << 6) | (next & 0x3Fu);
        }
        if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// Text that JSON cannot carry (bad UTF-8), made into text it can; empty when `text` is fine.
std::optional<std::string> RepairedText(const std::string& text) {
    if (IsUtf8(text)) return std::nullopt;
    const auto repaired = Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
    return Json::parse(repaired).get<std::string>();
}

// A key as the store holds it: the key itself or, when JSON could not carry it, the key with its
// bad bytes replaced. Every call maps keys alike, so a key reads what was set under it, now and
// in a later session.
class StoredKey {
  public:
    explicit StoredKey(const std::string& key) : key_(&key) {
        if (auto repaired = RepairedText(key)) {
            repaired_ = std::move(*repaired);
            key_ = &*repaired_;
        }
    }
    StoredKey(const StoredKey&) = delete;
    StoredKey& operator=(const StoredKey&) = delete;

    const std::string& get() const { return *key_; }
    bool repaired() const { return repaired_.has_value(); }

  private:
    const std::string* key_;
    std::optional<std::string> repaired_;
};

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
    Load();
}

void PreferenceStore::Load() {
    if (const int removed = RemoveLeftoverTemporaries(file_); removed > 0) {
        LogInfo("Removed " + std::to_string(removed) + " temporary file" +
                (removed == 1 ? "" : "s") + " left beside '" + file_.string() +
                "' by saves that did not finish");
    }
    std::error_code error;
    const auto status = fs::symlink_status(file_, error);
    if (status.type() == fs::file_type::not_found) return;  // a first run: nothing saved yet
    if (error) {
        saveBlocked_ = true;
        LogError("Cannot look at the preferences file '" + file_.string() + "' (" +
                 error.message() + "); starting with empty preferences and not saving over it");
        return;
    }
    std::string reason;
    try {
        values_ = Parse(ReadStoreFile(file_));
        return;
    } catch (const Damaged& damaged) {
        reason = damaged.reason;
    }
    values_.clear();

    // Keep the damaged file under the first free name, so earlier damaged copies survive too.
    constexpr int kMaxCopies = 1000;
    for (int n = 1; n <= kMaxCopies; ++n) {
        const fs::path copy =
            WithSuffix(file_, n == 1 ? ".damaged" : ".damaged-" + std::to_string(n));
        const auto taken = fs::symlink_status(copy, error);
        if (taken.type() != fs::file_type::not_found) {
            if (error) break;
            continue;
        }
        fs::rename(file_, copy, error);
        if (error) break;
        damagedCopy_ = copy;
        LogError("Preferences file '" + file_.string() + "' is damaged (" + reason +
                 "); kept it as '" + copy.string() + "' and started with empty preferences");
        return;
    }
    saveBlocked_ = true;
    LogError("Preferences file '" + file_.string() + "' is damaged (" + reason +
             ") and could not be kept aside (" +
             (error ? error.message() : std::string("no free name")) +
             "); started with empty preferences and will not save over it");
}

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
    std::lock_guard lock(mutex_);
    const auto found = values_.find(StoredKey(key).get());
    if (found == values_.end()) return fallback;
    const int* value = std::get_if<int>(&found->second);
    return value != nullptr ? *value : fallback;
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) const {
    std::lock_guard lock(mutex_);
    const auto found = values_.find(StoredKey(key).get());
    if (found == values_.end()) return fallback;
    const float* value = std::get_if<float>(&found->second);
    return value != nullptr ? *value : fallback;
}

std::string PreferenceStore::GetString(const std::string& key, std::string fallback) const {
    std::lock_guard lock(mutex_);
    const auto found = values_.find(StoredKey(key).get());
    if (found == values_.end()) return fallback;
    const std::string* value = std::get_if<std::string>(&found->second);
    return value != nullptr ? *value : fallback;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    Put(key, value);
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
    // The file names one NaN ("nan"): any other is kept as that one, so that what is read back
    // now matches what a later session will load.
    if (std::isnan(value)) value = std::numeric_limits<float>::quiet_NaN();
    Put(key, value);
}

void PreferenceStore::SetString(const std::string& key, std::string value) {
    if (auto repaired = RepairedText(value)) {
        LogWarning("Preference " + Quoted(StoredKey(key).get()) +
                   " was given text that is not valid UTF-8; its bad bytes were replaced");
        value = std::move(*repaired);
    }
    Put(key, std::move(value));
}

void PreferenceStore::Put(const std::string& given, Value value) {
    const StoredKey key(given);
    if (key.repaired()) {
        LogWarning("Preference key " + Quoted(key.get()) +
                   " was given as text that is not valid UTF-8; its bad bytes were replaced");
    }
    std::lock_guard lock(mutex_);
    const auto found = values_.find(key.get());
    if (found != values_.end()) {
        if (SameValue(found->second, value)) return;
        found->second = std::move(value);
    } else {
        values_.emplace(key.get(), std::move(value));
    }
    ++changes_;
}

bool PreferenceStore::HasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.find(StoredKey(key).get()) != values_.end();
}

PreferenceStore::Values PreferenceStore::values() const {
    std::lock_guard lock(mutex_);
    return values_;
}

void PreferenceStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (values_.erase(StoredKey(key).get()) > 0) ++changes_;
}

void PreferenceStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    if (values_.empty()) return;
    values_.clear();
    ++changes_;
}

Status PreferenceStore::Save() {
    std::lock_guard saving(saveMutex_);
    Json document = Json::object();
    unsigned long long generation = 0;
    bool blocked = false;
    {
        // Copied out under the lock, so that the slow writing does not hold up readers.
        std::lock_guard lock(mutex_);
        blocked = saveBlocked_;
        if (!blocked) {
            if (changes_ == savedChanges_) return {};
            for (const auto& [key, value] : values_) document[key] = ValueToJson(value);
            generation = changes_;
        }
    }
    std::string failure = "a damaged file that could not be kept aside is in the way";
    const Status written = blocked ? Status(Failure{failure})
                                   : WriteAtomicallyThroughSpare(file_, document.dump(2) + "\n");
    if (!written) failure = written.error();
    if (written) {
        std::lock_guard lock(mutex_);
        savedChanges_ = generation;
        ++writes_;
        return {};
    }
    LogError("Could not save preferences to '" + file_.string() + "': " + failure);
    return Failure{"could not save the preferences to '" + file_.string() + "': " + failure};
}

bool PreferenceStore::IsDirty() const {
    std::lock_guard lock(mutex_);
    return changes_ != savedChanges_;
}

void PreferenceStore::RequestSave() {
    saveRequested_.store(true);
}

bool PreferenceStore::TakeSaveRequest() {
    return saveRequested_.load(std::memory_order_relaxed) && saveRequested_.exchange(false);
}

unsigned long long PreferenceStore::writes() const {
    std::lock_guard lock(mutex_);
    return writes_;
}

std::optional<std::filesystem::path> PreferenceStore::damagedCopy() const {
    std::lock_guard lock(mutex_);
    return damagedCopy_;
}

}  // namespace engine
