/*
 * Reads a table file under a size cap, parses it and gives typed access to what is inside, with
 * failures returned as messages ready for the log. The text from ReadText is what Parse takes, and
 * the resulting tree is then walked with Find, List and GetText. Numbers go through Outside, which
 * turns a JSON value into the form the engine's range checks accept. Pointers handed out by Find
 * and List point into the parsed tree, so that tree has to outlive them.
 */
#include "content/json_table.h"

#include <filesystem>
#include <fstream>
#include <limits>

#include "content/assets.h"

namespace content::table {

namespace {

// nlohmann's message without its id, cut short and printable, so that it stays one line.
std::string ReasonFrom(std::string_view message) {
    if (message.starts_with("[json.exception.")) {
        if (const auto close = message.find("] "); close != std::string_view::npos) {
            message.remove_prefix(close + 2);
        }
    }
    return engine::OneLine(message, 160, engine::TextBytes::AsciiOnly);
}

// The bounds 2 and 2 give "2", and 3 and 4 give "3 or 4"; the wording names just the two ends, so
// it suits bounds that are equal or one apart.
std::string CountOf(std::size_t low, std::size_t high) {
    return low == high ? std::to_string(low) : std::to_string(low) + " or " + std::to_string(high);
}

}  // namespace

std::string TablePath(const std::string& fileName) {
    return (AssetsFolder() / fileName).string();
}

engine::Result<std::string> ReadText(const std::string& fileName) {
    const std::filesystem::path file = TablePath(fileName);
    const std::string refused = "Content table " + file.string() + " can't be read: ";
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    // Has to come before the size is used, since file_size gives no real size when it sets the
    // error.
    if (error) return engine::Failure{refused + error.message()};
    if (size > kMaxTableBytes) {
        return engine::Failure{refused + "too large (" + std::to_string(size) +
                               " bytes, more than " + std::to_string(kMaxTableBytes) + ")"};
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return engine::Failure{refused + "it can't be opened"};
    // In one read of the size found, so that a file growing meanwhile is still read within it.
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) return engine::Failure{refused + "reading stopped"};
    // A file that shrank after it was measured ends the read early without setting bad(), so the
    // text is cut to the bytes that arrived and no zero padding reaches the parser.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

engine::Result<nlohmann::json> Parse(std::string_view text, std::string_view fileName) {
    const std::string refused = std::string(fileName) + " is not valid JSON: ";
    // Holds the cap for a caller whose text didn't come through ReadText; exactly kMaxTableBytes
    // is still accepted.
    if (text.size() > kMaxTableBytes) {
        return engine::Failure{refused + "longer than " + std::to_string(kMaxTableBytes) +
                               " bytes"};
    }
    try {
        // Empty or malformed text throws here, and the catch turns that into a Failure.
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& error) {
        return engine::Failure{refused + ReasonFrom(error.what())};
    }
}

// Each get matches the type just tested, so none of them throws or converts between JSON types.
engine::OutsideValue Outside(const nlohmann::json& value) {
    using Type = nlohmann::json::value_t;
    switch (value.type()) {
        case Type::number_integer:
            return engine::OutsideValue::Integer(value.get<std::int64_t>());
        // The parser stores whole numbers without a minus sign as unsigned, so an ordinary 3
        // arrives here and leaves as Integer.
        case Type::number_unsigned: {
            const auto whole = value.get<std::uint64_t>();
            // Beyond 64 signed bits: its nearest double, which is out of every whole range.
            return whole <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                       ? engine::OutsideValue::Integer(static_cast<std::int64_t>(whole))
                       : engine::OutsideValue::Number(static_cast<double>(whole));
        }
        case Type::number_float:
            return engine::OutsideValue::Number(value.get<double>());
        case Type::boolean:
            return engine::OutsideValue::Boolean(value.get<bool>());
        case Type::string:
            return engine::OutsideValue::Text(value.get_ref<const std::string&>());
        case Type::array:
            return engine::OutsideValue::List();
        case Type::object:
            return engine::OutsideValue::Object();
        case Type::null:
            return engine::OutsideValue::Null();
        case Type::binary:
        case Type::discarded:
            break;
    }
    return engine::OutsideValue::Missing();
}

std::string Entry(std::string_view kind, std::size_t index, const nlohmann::json& row,
                  const char* nameKey) {
    std::string entry = std::string(kind) + " " + std::to_string(index);
    // With the default row, which is null, Find gives nullptr and the entry stays "hill 2".
    if (const nlohmann::json* name = Find(row, nameKey); name && name->is_string()) {
        entry += " (" + engine::QuoteOutsideText(name->get_ref<const std::string&>()) + ")";
    }
    return entry;
}

// A key whose value is null counts as present: the pointer is then not null, and the caller's type
// check decides.
const nlohmann::json* Find(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

engine::Result<const nlohmann::json*> List(const nlohmann::json& object, const char* key,
                                           std::size_t cap, std::string_view where) {
    // Static, so that the pointer returned for an absent list stays valid after the call; a
    // successful result is never a null pointer.
    static const nlohmann::json kNone = nlohmann::json::array();
    const nlohmann::json* list = Find(object, key);
    if (!list || !list->is_array()) return &kNone;
    if (list->size() > cap) {
        return engine::Failure{detail::Named(where, key) + " must have at most " +
                               std::to_string(cap) + " entries, not " +
                               std::to_string(list->size())};
    }
    return list;
}

void GetText(const nlohmann::json& object, const char* key, std::string& into) {
    const nlohmann::json* value = Find(object, key);
    if (!value) return;
    if (value->is_string()) {
        into = value->get<std::string>();
    } else {
        engine::LogError(std::string("Content table value '") + key + "' has the wrong type");
    }
}

namespace detail {

std::string Named(std::string_view where, const char* key) {
    const std::string quoted = engine::QuoteOutsideText(key);
    return where.empty() ? quoted : std::string(where) + ": " + quoted;
}

// `out` needs room for `high` floats. A failure can leave `count` and the earlier numbers already
// written, so the caller copies them into its entry only after success.
engine::Status Numbers(const nlohmann::json& value, std::size_t low, std::size_t high, float least,
                       float most, const std::string& name, float* out, std::size_t& count) {
    if (!value.is_array() || value.size() < low || value.size() > high) {
        const std::string came =
            value.is_array() ? "a list of " + std::to_string(value.size()) : Outside(value).Shown();
        return engine::Failure{name + " must be a list of " + CountOf(low, high) +
                               " numbers from " + engine::ShowNumber(least) + " to " +
                               engine::ShowNumber(most) + ", not " + came};
    }
    count = value.size();
    for (std::size_t i = 0; i < count; ++i) {
        const engine::OutsideValue number = Outside(value[i]);
        const engine::NumberRange<float> range{least, most};
        // Named only when it fails, as ReadField does.
        if (auto checked = engine::CheckNumber(number, range, {})) {
            out[i] = *checked;
            continue;
        }
        // The same value and range fail again, this time with a name such as "size"[1], so error()
        // is there to take.
        return engine::Failure{
            engine::CheckNumber(number, range, name + "[" + std::to_string(i) + "]").error()};
    }
    return {};
}

}  // namespace detail

}  // namespace content::table
