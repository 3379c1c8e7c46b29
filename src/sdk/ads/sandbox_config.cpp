/*
 * Turns the sandbox's JSON file into a SandboxConfig and maps its enums to and from the words used
 * in files and records. LoadSandboxConfig reads a bounded number of bytes and hands them to
 * ReadSandboxConfig, which parses them and passes each section, wrapped in a Reader, to its own
 * Read function. Those functions write over values that are already filled in, so a missing or
 * unfit field keeps its default. Only an unreadable or oversized file, invalid JSON or a top level
 * that is no object fails the whole read; smaller mistakes are logged and reading goes on.
 */
#include "sdk/ads/sandbox_config.h"

#include <array>
#include <fstream>
#include <initializer_list>
#include <utility>

#include "engine/log.h"
#include "platform/json.h"

namespace ads_sandbox {

namespace {

// Both directions use the same rows, so a name read from the file is also the one written out. The
// array's count must match its rows: a larger count would compile and leave spare rows with an
// empty name.
constexpr std::array<std::pair<Format, std::string_view>, 5> kFormats{{
    {Format::Interstitial, "interstitial"},
    {Format::Rewarded, "rewarded"},
    {Format::AppOpen, "appOpen"},
    {Format::Banner, "banner"},
    {Format::Rectangle, "rectangle"},
}};

constexpr std::array<std::pair<UserAction, std::string_view>, 5> kActions{{
    {UserAction::Close, "close"},
    {UserAction::Watch, "watch"},
    {UserAction::Leave, "leave"},
    {UserAction::Tap, "tap"},
    {UserAction::Wait, "wait"},
}};

constexpr std::array<std::pair<ConsentForm, std::string_view>, 3> kForms{{
    {ConsentForm::Answered, "answered"},
    {ConsentForm::Dismissed, "dismissed"},
    {ConsentForm::Failing, "failing"},
}};

constexpr std::array<std::pair<ads_sdk::AdValuePrecision, std::string_view>, 4> kPrecisions{{
    {ads_sdk::AdValuePrecision::Unknown, "unknown"},
    {ads_sdk::AdValuePrecision::Estimated, "estimated"},
    {ads_sdk::AdValuePrecision::PublisherProvided, "publisherProvided"},
    {ads_sdk::AdValuePrecision::Precise, "precise"},
}};

constexpr std::array<std::pair<ads_sdk::AdPosition, std::string_view>, 7> kPositions{{
    {ads_sdk::AdPosition::Top, "top"},
    {ads_sdk::AdPosition::Bottom, "bottom"},
    {ads_sdk::AdPosition::TopLeft, "topLeft"},
    {ads_sdk::AdPosition::TopRight, "topRight"},
    {ads_sdk::AdPosition::BottomLeft, "bottomLeft"},
    {ads_sdk::AdPosition::BottomRight, "bottomRight"},
    {ads_sdk::AdPosition::Center, "center"},
}};

constexpr std::array<std::pair<ads_sdk::AdapterState, std::string_view>, 2> kAdapterStates{{
    {ads_sdk::AdapterState::NotReady, "notReady"},
    {ads_sdk::AdapterState::Ready, "ready"},
}};

// Searches in table order. The returned view points at a string literal, so it stays valid for the
// whole run.
template <class T, std::size_t N>
std::string_view NameIn(const std::array<std::pair<T, std::string_view>, N>& names, T value) {
    for (const auto& [item, name] : names) {
        if (item == value) return name;
    }
    // Reached by an enum value that has no row, such as one added to the enum but not to its
    // table.
    return "?";
}

template <class T, std::size_t N>
std::optional<T> ValueIn(const std::array<std::pair<T, std::string_view>, N>& names,
                         std::string_view name) {
    for (const auto& [item, itemName] : names) {
        // The match is exact, including case: "appOpen" is found, "appopen" is not.
        if (itemName == name) return item;
    }
    return std::nullopt;
}

// Builds the list for a warning; kForms gives "answered", "dismissed", "failing", each in its
// quotes.
template <class T, std::size_t N>
std::string Choices(const std::array<std::pair<T, std::string_view>, N>& names) {
    std::string choices;
    for (const auto& entry : names) {
        if (!choices.empty()) choices += ", ";
        choices += "\"" + std::string(entry.second) + "\"";
    }
    return choices;
}

// Reads one section of the file against its known fields; everything that does not fit is one
// warning naming where it stood, and leaves the value as it was.
class Reader {
  public:
    // Only a reference to the value is held, so the parsed document must outlive the reader. The
    // path in where_ is copied and grows with each section, as in sandbox.consent.updateError.
    Reader(const json::Value& value, std::string where) : value_(value), where_(std::move(where)) {}

    // Warns about members not in `known`, and about a section that is no object.
    bool Expect(std::initializer_list<std::string_view> known) const {
        // This is the only case that returns false. Unknown members just warn, so one misspelt
        // field doesn't stop its neighbours from being read.
        if (!value_.IsObject()) {
            Warn(where_ + " must be an object; its defaults are kept");
            return false;
        }
        for (const json::Member& member : value_.members()) {
            bool listed = false;
            for (std::string_view name : known) listed = listed || name == member.name;
            if (!listed) Warn(Name(member.name) + " is not a field the sandbox knows; ignored");
        }
        return true;
    }

    void Seconds(std::string_view field, double& out) const {
        const json::Value& value = value_[field];
        // An absent field is normal and passes without a warning, here and in the other field
        // readers.
        if (!value.exists()) return;
        auto read = value.NumberIn(engine::NumberRange<double>{0.0, kMaxSeconds}, Name(field));
        if (read) {
            out = *read;
        } else {
            // A refused number is not clamped: the caller's value stays, so -1 for loadSeconds
            // leaves the delay the unit already had.
            Warn(read.error() + "; the default is kept");
        }
    }

    // The type of the range must be the type of the target, which lets one reader serve int,
    // double and 64-bit fields.
    template <class T>
    void Number(std::string_view field, engine::NumberRange<T> range, T& out) const {
        const json::Value& value = value_[field];
        if (!value.exists()) return;
        auto read = value.NumberIn(range, Name(field));
        if (read) {
            out = *read;
        } else {
            Warn(read.error() + "; the default is kept");
        }
    }

    void Flag(std::string_view field, bool& out) const {
        const json::Value& value = value_[field];
        if (!value.exists()) return;
        // Only a JSON boolean counts; 1 or "true" warns and changes nothing.
        if (value.IsBoolean()) {
            out = value.BoolOr(out);
        } else {
            Warn(Name(field) + " must be true or false; the default is kept");
        }
    }

    void Text(std::string_view field, std::string& out) const {
        const json::Value& value = value_[field];
        if (!value.exists()) return;
        if (value.IsText()) {
            // A text that is too long is shortened without a warning.
            out = Cut(*value.Text());
        } else {
            Warn(Name(field) + " must be a text; the default is kept");
        }
    }

    // Whether the field named one of `names` (then in `out`).
    template <class T, std::size_t N>
    bool Choice(std::string_view field, const std::array<std::pair<T, std::string_view>, N>& names,
                T& out) const {
        const json::Value& value = value_[field];
        if (!value.exists()) return false;
        // A value that is no text is looked up as an empty name, which no table lists, so it ends
        // in the same warning as an unknown word.
        const auto chosen = ValueIn(names, value.TextOr(""));
        if (chosen) {
            out = *chosen;
            return true;
        }
        Warn(Name(field) + " must be one of " + Choices(names) + ", not " +
             engine::OneLine(value.TextOr("a value of another kind"), 60) +
             "; the default is kept");
        return false;
    }

    // Warns unless the section is an object; for sections whose members are named freely.
    bool IsObject() const {
        // Used for units and adapters, whose member names are ids, so Expect would have no list to
        // check them against.
        if (value_.IsObject()) return true;
        Warn(where_ + " must be an object; its defaults are kept");
        return false;
    }

    // Callers ask Has first, because reading a section that isn't there would warn that it must be
    // an object.
    Reader Section(std::string_view field) const { return Reader(value_[field], Name(field)); }
    bool Has(std::string_view field) const { return value_[field].exists(); }
    const json::Value& value() const { return value_; }
    const std::string& where() const { return where_; }

    static std::string Cut(std::string text) {
        // The limit counts bytes, not characters.
        if (text.size() > kMaxTextLength) text.resize(kMaxTextLength);
        return text;
    }

  private:
    std::string Name(std::string_view field) const {
        // Names come from the file, so they pass through OneLine before they reach the log.
        return where_ + "." + engine::OneLine(field, 60);
    }
    static void Warn(const std::string& line) { engine::LogWarning("ads sandbox: " + line); }

    const json::Value& value_;
    std::string where_;
};

// Changes only the fields that are given: {"code": 3} keeps the message and domain the caller put
// in.
void ReadError(const Reader& in, ads_sdk::AdError& error) {
    if (!in.Expect({"code", "message", "domain"})) return;
    in.Number("code", engine::NumberRange<int>{-1000000, 1000000}, error.code);
    in.Text("message", error.message);
    in.Text("domain", error.domain);
}

void ReadFormError(const Reader& in, ads_sdk::FormError& error) {
    if (!in.Expect({"code", "message"})) return;
    in.Number("code", engine::NumberRange<int>{-1000000, 1000000}, error.code);
    in.Text("message", error.message);
}

// Writes over what the unit already holds. The caller chooses that base: the built-in defaults for
// otherUnits, a copy of otherUnits for each listed unit.
void ReadUnit(const Reader& in, UnitBehaviour& unit) {
    if (!in.Expect({"format", "tier", "fill", "error", "loadSeconds", "closableAfterSeconds",
                    "rewardAfterSeconds", "reward", "user", "paid", "presentError"})) {
        return;
    }
    Format format = Format::Interstitial;
    // Read into a local first, so unit.format is assigned only when the file names a known format.
    if (in.Choice("format", kFormats, format)) unit.format = format;
    in.Text("tier", unit.tier);
    in.Flag("fill", unit.fills);
    if (in.Has("error")) ReadError(in.Section("error"), unit.error);
    in.Seconds("loadSeconds", unit.loadSeconds);
    in.Seconds("closableAfterSeconds", unit.closableAfterSeconds);
    in.Seconds("rewardAfterSeconds", unit.rewardAfterSeconds);
    if (in.Has("reward")) {
        const Reader reward = in.Section("reward");
        if (reward.Expect({"type", "amount"})) {
            reward.Text("type", unit.rewardType);
            reward.Number("amount", engine::NumberRange<double>{0.0, 1e9}, unit.rewardAmount);
        }
    }
    if (in.Has("user")) {
        const Reader user = in.Section("user");
        if (user.Expect({"action", "afterSeconds"})) {
            user.Choice("action", kActions, unit.user.action);
            user.Seconds("afterSeconds", unit.user.afterSeconds);
        }
    }
    if (in.Has("paid")) {
        // An explicit null switches off the paid event a unit took over from otherUnits; leaving
        // the field out keeps it.
        if (in.value()["paid"].IsNull()) {
            unit.paid.reset();
        } else {
            const Reader paid = in.Section("paid");
            // Starts from the inherited value, so a unit can change one part. With 5000 micros in
            // USD inherited, {"precision": "precise"} gives 5000 micros in USD, now precise.
            ads_sdk::AdValue value = unit.paid.value_or(ads_sdk::AdValue{0, "USD", {}});
            if (paid.Expect({"micros", "currency", "precision"})) {
                // The upper bound is one million whole currency units, as a unit has a million
                // micros.
                paid.Number("micros", engine::NumberRange<std::int64_t>{0, 1'000'000'000'000},
                            value.valueMicros);
                paid.Text("currency", value.currencyCode);
                paid.Choice("precision", kPrecisions, value.precision);
                unit.paid = value;
            }
        }
    }
    if (in.Has("presentError")) {
        // Unlike paid, this starts from a fresh error and not the inherited one. An empty object
        // is enough to make showing fail with code 1 and this message; {"code": 5} changes the
        // code alone.
        ads_sdk::AdError error{1, "The ad could not be shown.", "ads-sandbox", ""};
        ReadError(in.Section("presentError"), error);
        unit.presentError = error;
    }
}

void ReadConsent(const Reader& in, ConsentBehaviour& consent) {
    if (!in.Expect({"required", "obtainedBefore", "updateFails", "form", "updateSeconds",
                    "formSeconds", "updateError", "formError"})) {
        return;
    }
    in.Flag("required", consent.required);
    in.Flag("obtainedBefore", consent.obtainedBefore);
    in.Flag("updateFails", consent.updateFails);
    in.Choice("form", kForms, consent.form);
    in.Seconds("updateSeconds", consent.updateSeconds);
    in.Seconds("formSeconds", consent.formSeconds);
    // Both errors start from the ones already in consent, so the file may replace just the code or
    // just the message.
    if (in.Has("updateError")) ReadFormError(in.Section("updateError"), consent.updateError);
    if (in.Has("formError")) ReadFormError(in.Section("formError"), consent.formError);
}

void ReadAdapters(const Reader& in, ads_sdk::InitializationStatus& startup) {
    if (!in.IsObject()) return;
    // The file's list replaces the default one instead of adding to it, and an empty object leaves
    // no adapters. Clearing after the check keeps the defaults when the section is no object.
    startup.adapters.clear();
    for (const json::Member& member : in.value().members()) {
        // Checked before each adapter is added, so exactly kMaxUnits fit and the next one ends the
        // loop with a single warning.
        if (startup.adapters.size() >= kMaxUnits) {
            engine::LogWarning("ads sandbox: " + in.where() + " lists more than " +
                               std::to_string(kMaxUnits) + " adapters; the rest are ignored");
            break;
        }
        const Reader adapter(member.value, in.where() + "." + engine::OneLine(member.name, 60));
        // An adapter counts as ready with no delay unless its section says otherwise, so an empty
        // object is a valid entry.
        ads_sdk::AdapterStatus status{ads_sdk::AdapterState::Ready, "", 0};
        if (adapter.Expect({"state", "description", "latencyMillis"})) {
            adapter.Choice("state", kAdapterStates, status.state);
            adapter.Text("description", status.description);
            adapter.Number("latencyMillis", engine::NumberRange<int>{0, 3'600'000},
                           status.latencyMillis);
        }
        // Names that are equal once cut share one entry, and the later one wins.
        startup.adapters[Reader::Cut(member.name)] = status;
    }
}

}  // namespace

std::string_view FormatName(Format format) {
    return NameIn(kFormats, format);
}

std::optional<Format> FormatNamed(std::string_view name) {
    return ValueIn(kFormats, name);
}

std::string_view UserActionName(UserAction action) {
    return NameIn(kActions, action);
}

std::string_view PrecisionName(ads_sdk::AdValuePrecision precision) {
    return NameIn(kPrecisions, precision);
}

std::string_view PositionName(ads_sdk::AdPosition position) {
    return NameIn(kPositions, position);
}

std::optional<ads_sdk::AdPosition> PositionNamed(std::string_view name) {
    return ValueIn(kPositions, name);
}

std::string_view ConsentFormName(ConsentForm form) {
    return NameIn(kForms, form);
}

// Never fails: an id the file doesn't list gets otherUnits. The result refers into this config, so
// it must not outlive it.
const UnitBehaviour& SandboxConfig::For(std::string_view adUnitId) const {
    const auto found = units.find(adUnitId);
    return found == units.end() ? otherUnits : found->second;
}

engine::Result<SandboxConfig> ReadSandboxConfig(std::string_view text) {
    // The known fields nest four objects deep at most (the file, units, a unit, its reward), so a
    // depth of 8 leaves room.
    auto parsed = json::Parse(text, json::Limits{.maxBytes = kMaxFileBytes, .maxDepth = 8});
    if (!parsed)
        return engine::Failure{"the ads sandbox file is not valid JSON: " + parsed.error()};
    if (!parsed->IsObject()) return engine::Failure{"the ads sandbox file must hold an object"};
    SandboxConfig config;
    const Reader in(*parsed, "sandbox");
    // The result can be ignored because the top level is known to be an object here; the call is
    // made for its warnings about unknown names.
    in.Expect(
        {"startupSeconds", "adapters", "appOpenExpirySeconds", "consent", "otherUnits", "units"});
    in.Seconds("startupSeconds", config.startupSeconds);
    in.Seconds("appOpenExpirySeconds", config.appOpenExpirySeconds);
    if (in.Has("adapters")) ReadAdapters(in.Section("adapters"), config.startup);
    if (in.Has("consent")) ReadConsent(in.Section("consent"), config.consent);
    // Must be read before units, which copy it, wherever it stands in the file. With loadSeconds 2
    // here, a unit that only says {"fill": false} still takes 2 seconds, then fails.
    if (in.Has("otherUnits")) ReadUnit(in.Section("otherUnits"), config.otherUnits);
    if (in.Has("units")) {
        const Reader units = in.Section("units");
        if (units.IsObject()) {
            for (const json::Member& member : units.value().members()) {
                // Counts the distinct units kept so far, so memory stays bounded however many the
                // file lists.
                if (config.units.size() >= kMaxUnits) {
                    engine::LogWarning("ads sandbox: sandbox.units lists more than " +
                                       std::to_string(kMaxUnits) + " units; the rest are ignored");
                    break;
                }
                // A unit starts from the file's other units, so that the file says a default once.
                UnitBehaviour unit = config.otherUnits;
                // The shortened name serves the warnings only; the key below is made from the
                // member's full name.
                ReadUnit(Reader(member.value, "sandbox.units." + engine::OneLine(member.name, 60)),
                         unit);
                config.units[Reader::Cut(member.name)] = unit;
            }
        }
    }
    return config;
}

engine::Result<SandboxConfig> LoadSandboxConfig(const std::filesystem::path& file) {
    const std::string refused = "the ads sandbox file " + file.string() + " can't be read: ";
    // Binary mode avoids newline translation, so the limit below applies to the bytes as stored.
    std::ifstream in(file, std::ios::binary);
    if (!in) return engine::Failure{refused + "it can't be opened"};
    // One byte more than allowed is asked for, so an oversized file shows itself without being
    // read whole: a file of exactly kMaxFileBytes passes, one byte more is refused.
    std::string text(kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets eofbit and failbit, which is the usual case here, so
    // only badbit counts as an error.
    if (in.bad()) return engine::Failure{refused + "reading stopped"};
    // Drops the unread zero bytes at the end, which would otherwise reach the JSON parser.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) {
        return engine::Failure{refused + "it is longer than " + std::to_string(kMaxFileBytes) +
                               " bytes"};
    }
    return ReadSandboxConfig(text);
}

}  // namespace ads_sandbox
