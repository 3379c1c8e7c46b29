#pragma once
// Reading the content tables of assets/ that the scenes are built from: a size-capped,
// non-throwing parse; the checked read of every number against its declared field
// (content/table_fields.h) and of every list against its cap; and typed reads of texts that
// report a value of the wrong type and keep the built-in one.
//
// How a table survives what is wrong with it, the same for every table:
// - A number outside its field's range or of the wrong type, or a list longer than its cap,
//   refuses the whole table, with one line naming the file, the entry and the field
//   (`guns.json: gun 3 ("Rifle"): "price" must be a whole number from 0 to 1000000, not
//   4294967301`); so does a file that can't be read or is not JSON. The game then plays on the
//   table's built-in values, and the log says so.
// - A missing field keeps its built-in value, silently; a text of the wrong type, a name the
//   game doesn't know (a shape, a zone, a kind) is reported and replaced, as each loader says.

#include <cstddef>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "content/table_fields.h"
#include "platform/engine.h"

namespace content::table {

// No content table is read beyond this size; a larger one is refused as a whole.
inline constexpr std::size_t kMaxTableBytes = 1024 * 1024;

// Where `fileName` is read from: the assets folder's file of that name.
std::string TablePath(const std::string& fileName);
// The file's text, or why it can't be had: "Content table <path> can't be read: <reason>".
engine::Result<std::string> ReadText(const std::string& fileName);
// The parsed text, or "<file> is not valid JSON: <reason> at byte <B>".
engine::Result<nlohmann::json> Parse(std::string_view text, std::string_view fileName);

// Loads `fileName` with `read`; a failure is logged, followed by what the game does instead
// (`consequence`), and `builtIn` is what the game gets. Each file of the assets folder is read
// and checked once per run, as a process reads what it ships with once: later loads (every scene
// build asks again) get the same table without touching the disk, and a refused table's line is
// logged again at each of them, as each build falls back on the built-in table. `read` takes the
// text and gives an engine::Result<Table>; it may depend on nothing but the file. The table is
// shared by every load of the run and never changes: a large one is not copied at each build.
template <class Table, class Read>
std::shared_ptr<const Table> LoadShared(const std::string& fileName, Read read,
                                        std::string_view consequence, Table builtIn) {
    struct Loaded {
        std::shared_ptr<const Table> table;
        std::string refusal;  // empty when the file's table is used
    };
    // By the file's whole path, so that another assets folder is read afresh.
    static engine::PerRun<std::map<std::string, Loaded>> loaded;
    std::map<std::string, Loaded>& tables = loaded.get();
    const std::string path = TablePath(fileName);
    auto kept = tables.find(path);
    if (kept == tables.end()) {
        const auto text = ReadText(fileName);
        auto table = text ? read(*text) : engine::Result<Table>(engine::Failure{text.error()});
        Loaded outcome = table ? Loaded{std::make_shared<const Table>(std::move(*table)), {}}
                               : Loaded{std::make_shared<const Table>(std::move(builtIn)),
                                        table.error() + "; " + std::string(consequence)};
        kept = tables.emplace(path, std::move(outcome)).first;
    }
    if (!kept->second.refusal.empty()) engine::LogError(kept->second.refusal);
    return kept->second.table;
}
// The same, as a copy of the game's own to change.
template <class Table, class Read>
Table Load(const std::string& fileName, Read read, std::string_view consequence, Table builtIn) {
    return *LoadShared(fileName, std::move(read), consequence, std::move(builtIn));
}

// The adapter of the checked read (engine/outside_number.h) for the tables' values.
engine::OutsideValue Outside(const nlohmann::json& value);

// How an entry is named in a failure: `gun 3 ("Rifle")` by the text `nameKey` of its row, or
// `hill 2` when it has none. Entries count from 0, in the file's order.
std::string Entry(std::string_view kind, std::size_t index, const nlohmann::json& row = {},
                  const char* nameKey = "name");

// The member `key` of `object`, or null when it has none (or `object` is no object).
const nlohmann::json* Find(const nlohmann::json& object, const char* key);

// The list `key` of `object`, of at most `cap` entries: empty when missing or not a list (as an
// absent list), a failure naming `where` when longer than the cap.
engine::Result<const nlohmann::json*> List(const nlohmann::json& object, const char* key,
                                           std::size_t cap, std::string_view where);

// A text: leaves `into` alone when `key` is missing or not a text (the latter is reported).
void GetText(const nlohmann::json& object, const char* key, std::string& into);

namespace detail {
// `value` as a list of `low` to `high` numbers, each within [least, most], into `out`.
engine::Status Numbers(const nlohmann::json& value, std::size_t low, std::size_t high, float least,
                       float most, const std::string& name, float* out, std::size_t& count);
std::string Named(std::string_view where, const char* key);
}  // namespace detail

namespace detail {
// ReadField with the name its failure shows.
template <class Entry>
engine::Status ReadNamedField(const nlohmann::json& value, const Field<Entry>& field, Entry& entry,
                              const std::string& name) {
    using Kind = typename Field<Entry>::Kind;
    const auto low = static_cast<float>(field.low);
    const auto high = static_cast<float>(field.high);
    float n[4] = {};
    std::size_t count = 0;
    switch (field.kind) {
        case Kind::Whole: {
            auto whole = engine::CheckNumber(
                Outside(value),
                engine::NumberRange<int>{static_cast<int>(field.low), static_cast<int>(field.high)},
                name);
            if (!whole) return engine::Failure{whole.error()};
            entry.*field.whole = *whole;
            return {};
        }
        case Kind::Number: {
            auto number =
                engine::CheckNumber(Outside(value), engine::NumberRange<float>{low, high}, name);
            if (!number) return engine::Failure{number.error()};
            entry.*field.number = *number;
            return {};
        }
        case Kind::Point:
            if (auto read = detail::Numbers(value, 2, 2, low, high, name, n, count); !read) {
                return read;
            }
            entry.*field.number = n[0];
            entry.*field.second = n[1];
            return {};
        case Kind::Vector:
            if (auto read = detail::Numbers(value, 3, 3, low, high, name, n, count); !read) {
                return read;
            }
            entry.*field.vector = {n[0], n[1], n[2]};
            return {};
        case Kind::Colour:
            if (auto read = detail::Numbers(value, 3, 4, low, high, name, n, count); !read) {
                return read;
            }
            entry.*field.colour = {n[0], n[1], n[2], count == 4 ? n[3] : 1.0f};
            return {};
    }
    return {};
}
}  // namespace detail

// Checks `value` against `field` and keeps it in `entry`; a failure names `where` (the entry)
// and the field's key.
template <class Entry>
engine::Status ReadField(const nlohmann::json& value, const Field<Entry>& field, Entry& entry,
                         std::string_view where) {
    // The name is made only for a failure: a check that fails keeps nothing, so checking again
    // with the name gives the same failure, and a table of thousands of rows is read without a
    // name for every number.
    if (auto read = detail::ReadNamedField(value, field, entry, {}); read) return read;
    return detail::ReadNamedField(value, field, entry, detail::Named(where, field.key));
}

// Reads every declared field that `row` has into `entry`; missing fields keep their built-in
// values. The first field that fails its check fails the read.
template <class Entry, std::size_t N>
engine::Status ReadFields(const nlohmann::json& row, const Field<Entry> (&fields)[N], Entry& entry,
                          std::string_view where) {
    for (const Field<Entry>& field : fields) {
        const nlohmann::json* value = Find(row, field.key);
        if (!value) continue;
        if (auto read = ReadField(*value, field, entry, where); !read) return read;
    }
    return {};
}

}  // namespace content::table
