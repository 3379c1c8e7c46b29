#include "engine/preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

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

std::string Describe(const std::string& what, const fs::path& path, int error) {
    return what + " '" + path.string() + "': " + std::strerror(error);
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

std::string ReadCapped(const fs::path& file) {
    std::error_code error;
    const auto status = fs::status(file, error);
    if (status.type() != fs::file_type::regular) throw Damaged{"it is not a regular file"};
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Damaged{"it cannot be opened"};
    // Read in pieces up to one byte past the cap, rather than trusting the size the file claims.
    std::string text;
    char piece[64 * 1024];
    while (in && text.size() <= PreferenceStore::kMaxFileBytes) {
        in.read(piece, sizeof piece);
        text.append(piece, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) throw Damaged{"it cannot be read"};
    if (text.size() > PreferenceStore::kMaxFileBytes) {
        throw Damaged{"it is larger than " + std::to_string(PreferenceStore::kMaxFileBytes) +
                      " bytes"};
    }
    return text;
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

bool WriteAll(int fd, const std::string& text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Replaces `file` with `text` so that, whenever the process dies, the file holds either the old
// or the new text in full: the new text goes to a temporary file beside it, reaches the disk,
// and only then is renamed over the old one.
bool WriteAtomically(const fs::path& file, const std::string& text, std::string& failure) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        failure = "cannot create the folder '" + folder.string() + "': " + error.message();
        return false;
    }
    const fs::path temporary = WithSuffix(file, ".tmp");
    // A temporary left by a save that was killed may have any permissions; start afresh.
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        failure = Describe("cannot create", temporary, errno);
        return false;
    }
    bool ok = WriteAll(fd, text);
    if (ok) ok = ::fsync(fd) == 0;
    int cause = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        cause = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        failure = Describe("cannot write", temporary, cause);
        return false;
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        cause = errno;
        ::unlink(temporary.c_str());
        failure = Describe("cannot replace", file, cause);
        return false;
    }
    // The rename itself is only durable once the folder's entry list reaches the disk.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        failure = Describe("cannot open the folder", folder, errno);
        return false;
    }
    // Some file systems cannot sync a folder and say so with EINVAL; nothing more can be done.
    ok = ::fsync(folderFd) == 0 || errno == EINVAL;
    cause = errno;
    ::close(folderFd);
    if (!ok) {
        failure = Describe("cannot sync the folder", folder, cause);
        return false;
    }
    return true;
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

// Text that JSON cannot carry (bad UTF-8), made into text it can; empty when `text` is fine.
std::optional<std::string> RepairedText(const std::string& text) {
    try {
        (void)Json(text).dump();
        return std::nullopt;
    } catch (const Json::type_error&) {
        const auto repaired = Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
        return Json::parse(repaired).get<std::string>();
    }
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
    Load();
}

void PreferenceStore::Load() {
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
        values_ = Parse(ReadCapped(file_));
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
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    const int* value = std::get_if<int>(&found->second);
    return value != nullptr ? *value : fallback;
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) const {
    std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    const float* value = std::get_if<float>(&found->second);
    return value != nullptr ? *value : fallback;
}

std::string PreferenceStore::GetString(const std::string& key, std::string fallback) const {
    std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    const std::string* value = std::get_if<std::string>(&found->second);
    return value != nullptr ? *value : fallback;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    Put(key, value);
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
    Put(key, value);
}

void PreferenceStore::SetString(const std::string& key, std::string value) {
    if (auto repaired = RepairedText(value)) {
        LogWarning("Preference " + Quoted(key) +
                   " was given text that is not valid UTF-8; its bad bytes were replaced");
        value = std::move(*repaired);
    }
    Put(key, std::move(value));
}

void PreferenceStore::Put(const std::string& key, Value value) {
    std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    if (found != values_.end()) {
        if (SameValue(found->second, value)) return;
        found->second = std::move(value);
    } else {
        values_.emplace(key, std::move(value));
    }
    ++changes_;
}

bool PreferenceStore::HasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

void PreferenceStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (values_.erase(key) > 0) ++changes_;
}

void PreferenceStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    if (values_.empty()) return;
    values_.clear();
    ++changes_;
}

bool PreferenceStore::Save() {
    std::lock_guard saving(saveMutex_);
    Json document = Json::object();
    unsigned long long generation = 0;
    bool blocked = false;
    {
        // Copied out under the lock, so that the slow writing does not hold up readers.
        std::lock_guard lock(mutex_);
        blocked = saveBlocked_;
        if (!blocked) {
            if (changes_ == savedChanges_) return true;
            for (const auto& [key, value] : values_) document[key] = ValueToJson(value);
            generation = changes_;
        }
    }
    std::string failure = "a damaged file that could not be kept aside is in the way";
    if (!blocked && WriteAtomically(file_, document.dump(2) + "\n", failure)) {
        std::lock_guard lock(mutex_);
        savedChanges_ = generation;
        return true;
    }
    LogError("Could not save preferences to '" + file_.string() + "': " + failure);
    return false;
}

bool PreferenceStore::IsDirty() const {
    std::lock_guard lock(mutex_);
    return changes_ != savedChanges_;
}

std::optional<std::filesystem::path> PreferenceStore::damagedCopy() const {
    std::lock_guard lock(mutex_);
    return damagedCopy_;
}

}  // namespace engine
