/*
 * Reads a remote-config file into a script of starting values, service settings and timed changes,
 * and works out which values the server holds at a given moment. Reading runs from the capped file
 * text through the JSON parser to the values and then the service section. One Reading object goes
 * through the parsing and sends each warning to the caller's list or to the log. A fault in a
 * single entry costs that entry, while a text that isn't a JSON object yields a default script.
 */
#include "sdk/backend/remote_config_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/log.h"
#include "engine/outside_number.h"
#include "platform/json.h"

namespace local_backend {

namespace {

constexpr std::string_view kServiceSection = "$service";

// Collects the warnings of one file, each naming the file, into the log or the caller's list.
class Reading {
  public:
    // The source name is copied, but the warnings list is borrowed and must outlive the Reading. A
    // null list means the log.
    Reading(std::string_view source, std::vector<RemoteConfigWarning>* warnings)
        : source_(source), warnings_(warnings) {}

    // `key` says what the warning is about, as RemoteConfigWarning::key does.
    void Warn(std::string key, const std::string& what, bool refusedFile = false) {
        // A warning goes to one place, never both. The key and the refusedFile mark reach a list
        // alone; the log line carries just the text.
        if (warnings_) {
            warnings_->push_back({std::move(key), what, refusedFile});
            return;
        }
        engine::LogWarning("remote config " + source_ + ": " + what);
    }

    // The values of `object` (the file itself, or a change's "values"), `where` naming it in the
    // text and `keyPrefix` in the key.
    RemoteValues Values(const json::Value& object, std::string_view where,
                        std::string_view keyPrefix, bool skipService) {
        // Names are checked before values, and each bad entry is skipped with its own warning.
        // shownKey is for messages; accepted values are stored under the unaltered member name.
        // Inside a change skipService is false, so a "$service" member there is an ordinary key.
        RemoteValues values;
        for (const json::Member& member : object.members()) {
            if (skipService && member.name == kServiceSection) continue;
            const std::string shownKey = engine::OneLine(member.name, kMaxRemoteKeyBytes);
            const std::string key = std::string(keyPrefix) + shownKey;
            const std::string named = std::string(where) + "\"" + shownKey + "\"";
            if (member.name.empty() || member.name.size() > kMaxRemoteKeyBytes) {
                Warn(key, named + ": a key must have 1 to " + std::to_string(kMaxRemoteKeyBytes) +
                              " bytes; left out");
                continue;
            }
            // Entries left out earlier don't count towards the cap. Once 1000 are kept, the next
            // member with an acceptable name ends the loop, so the excess gives one warning
            // instead of one per key.
            if (values.size() >= kMaxRemoteKeys) {
                Warn(key, "more than " + std::to_string(kMaxRemoteKeys) +
                              " keys; the rest are left out");
                break;
            }
            const json::Value& value = member.value;
            const bool scalar = value.IsText() || value.IsNumber() || value.IsBoolean();
            // null, lists and objects are not scalars and end up without text, which leaves them
            // out below. An empty text is still a value and is kept.
            std::optional<std::string> text = scalar ? value.Text() : std::nullopt;
            if (!text) {
                Warn(key, named + ": a value must be a text, a number or a boolean; left out");
                continue;
            }
            if (text->size() > kMaxRemoteValueBytes) {
                Warn(key, named + ": the value is longer than " +
                              std::to_string(kMaxRemoteValueBytes) + " bytes; left out");
                continue;
            }
            values[member.name] = std::move(*text);
        }
        return values;
    }

    // The setting `name` of the service section into `into`, when it is there and in range.
    template <class T>
    void Setting(const json::Value& service, std::string_view name, engine::NumberRange<T> range,
                 T& into) {
        const json::Value& value = service[name];
        // A missing setting keeps its default without a warning; one of the wrong type or out of
        // range keeps it with a warning, because `into` is written on success alone.
        if (!value.exists()) return;
        const auto checked = value.NumberIn(range, "\"$service\": \"" + std::string(name) + "\"");
        if (checked) {
            into = *checked;
        } else {
            Warn("$service." + std::string(name),
                 checked.error() + "; the setting is left at its default");
        }
    }

  private:
    std::string source_;
    std::vector<RemoteConfigWarning>* warnings_;
};

// "other" maps to Invalid, the value RemoteConfigScript uses for a failure of any other kind. An
// unknown name gives nullopt, and ReadService then keeps the script's failWith.
std::optional<backend_sdk::FetchFailureReason> FailureNamed(std::string_view name) {
    using backend_sdk::FetchFailureReason;
    if (name == "error") return FetchFailureReason::Error;
    if (name == "throttled") return FetchFailureReason::Throttled;
    if (name == "other") return FetchFailureReason::Invalid;
    return std::nullopt;
}

void ReadService(const json::Value& service, Reading& reading, RemoteConfigScript& script) {
    if (!service.exists()) return;
    if (!service.IsObject()) {
        reading.Warn("$service", "\"$service\" must be an object; the service keeps its defaults");
        return;
    }
    reading.Setting(service, "fetchSeconds", engine::NumberRange<double>{0.0, 3600.0},
                    script.fetchSeconds);
    reading.Setting(service, "failFirst", engine::NumberRange<int>{0, 1'000'000}, script.failFirst);
    reading.Setting(service, "throttleSeconds", engine::NumberRange<double>{0.0, 1e6},
                    script.throttleSeconds);
    if (const json::Value& failWith = service["failWith"]; failWith.exists()) {
        const auto reason = FailureNamed(failWith.TextOr(""));
        if (reason) {
            script.failWith = *reason;
        } else {
            reading.Warn(
                "$service.failWith",
                "\"$service\": \"failWith\" must be \"error\", \"throttled\" or \"other\"; "
                "failures are errors");
        }
    }
    const json::Value& changes = service["changes"];
    if (changes.exists() && !changes.IsArray()) {
        reading.Warn("$service.changes",
                     "\"$service\": \"changes\" must be a list; no values change");
        return;
    }
    // The index counts places in the file, including changes that are left out, so warnings and
    // Change::number still point at the right entry. The cap counts places as well: entries from
    // index 100 on are not looked at.
    for (std::size_t i = 0; i < changes.size(); ++i) {
        if (i >= kMaxRemoteChanges) {
            reading.Warn("$service.changes", "more than " + std::to_string(kMaxRemoteChanges) +
                                                 " changes; the rest are left out");
            break;
        }
        const std::string where = "change " + std::to_string(i) + ": ";
        const std::string key = "$service.changes[" + std::to_string(i) + "]";
        const json::Value& change = changes[i];
        const auto at =
            change["at"].NumberIn(engine::NumberRange<double>{0.0, 1e9}, where + "\"at\"");
        // A change needs both a valid moment and an object of values. The moment is checked first,
        // so a change lacking both gets one warning.
        if (!at) {
            reading.Warn(key, at.error() + "; the change is left out");
            continue;
        }
        if (!change["values"].IsObject()) {
            reading.Warn(key, where + "\"values\" must be an object; the change is left out");
            continue;
        }
        script.changes.push_back(
            {*at, reading.Values(change["values"], where, key + ".", false), i});
    }
    // ValuesAt stops at the first change still to come, so the list must be in time order. The
    // sort is stable: changes at 30, 10 and 30 end up with the numbers 1, 0, 2, and for equal
    // moments the later one in the file is applied last and wins.
    std::stable_sort(script.changes.begin(), script.changes.end(),
                     [](const auto& a, const auto& b) { return a.at < b.at; });
}

}  // namespace

// Lays the due changes over a copy of the starting values. If A starts as 1, becomes 2 at 10 s and
// 3 at 30 s, then time 10 gives 2, 29.9 gives 2 and 30 gives 3. A change can add or replace a key
// but not remove one.
RemoteValues RemoteConfigScript::ValuesAt(double time) const {
    RemoteValues held = values;
    for (const Change& change : changes) {
        if (change.at > time) break;
        for (const auto& [key, value] : change.values) held[key] = value;
    }
    return held;
}

RemoteConfigScript ParseRemoteConfig(std::string_view text, std::string_view source,
                                     std::vector<RemoteConfigWarning>* warnings) {
    Reading reading(source, warnings);
    RemoteConfigScript script;
    const auto parsed = json::Parse(text, json::Limits{.maxBytes = kMaxRemoteConfigBytes});
    if (!parsed) {
        // The script returned here is still at its defaults: failFirst is 0, so fetches succeed
        // and bring no values.
        reading.Warn("", "not read (" + parsed.error() + "); no remote values", true);
        return script;
    }
    if (!parsed->IsObject()) {
        reading.Warn("", "must be a JSON object of keys to values; no remote values", true);
        return script;
    }
    script.values = reading.Values(*parsed, "", "", true);
    ReadService((*parsed)[kServiceSection], reading, script);
    return script;
}

engine::Result<std::string> ReadRemoteConfigText(const std::filesystem::path& file) {
    std::error_code error;
    // The error_code overload reports trouble without throwing. Refusing directories and pipes
    // before opening matters, as opening a pipe could block.
    if (!std::filesystem::is_regular_file(file, error)) {
        return engine::Failure{error ? error.message() : "not a regular file"};
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return engine::Failure{"it does not open"};
    // One byte past the cap tells a file that is too long from one that just fits.
    std::string text(kMaxRemoteConfigBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets eofbit and failbit, which is the normal case, so only
    // bad() counts as an error. gcount() then gives the real length: a 2048-byte file shrinks the
    // buffer to 2048.
    if (in.bad()) return engine::Failure{"reading stopped"};
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxRemoteConfigBytes) {
        return engine::Failure{"longer than " + std::to_string(kMaxRemoteConfigBytes) + " bytes"};
    }
    return text;
}

RemoteConfigScript ReadRemoteConfigFile(const std::filesystem::path& file) {
    const auto text = ReadRemoteConfigText(file);
    if (!text) {
        engine::LogWarning("remote config " + file.string() + ": can't be read (" + text.error() +
                           "); no remote values");
        return RemoteConfigScript{};
    }
    // No list is passed, so these warnings go to the log. A caller that wants them as data can
    // call ReadRemoteConfigText and ParseRemoteConfig itself.
    return ParseRemoteConfig(*text, file.string());
}

}  // namespace local_backend
