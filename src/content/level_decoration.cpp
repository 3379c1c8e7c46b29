/*
 * Turns the JSON text of a level's decoration into a table of objects. A quick scan is tried
 * first, and text it declines goes through the full JSON reader, from which the worded failures
 * come. There each row has its number fields checked first and its rotation second, and the first
 * wrong row ends the read with no table. Names are taken only from rows whose numbers have passed.
 */
#include "content/level_decoration.h"

#include <cmath>
#include <utility>

#include "content/decoration_scan.h"
#include "content/json_table.h"

namespace content {

namespace {

// A rotation's four numbers, made of unit length.
engine::Status ReadRotation(const nlohmann::json& row, DecorationObjectEntry& entry,
                            std::string_view where) {
    const nlohmann::json* value = table::Find(row, "rotation");
    // A row without a rotation is no failure: the entry keeps the one it was made with.
    if (!value) return {};
    const auto name = [where] { return table::detail::Named(where, "rotation"); };
    float q[4] = {};
    std::size_t count = 0;
    // The first try passes an empty name and its failure is dropped, so the name is built only for
    // a wrong rotation, by the second call.
    if (!table::detail::Numbers(*value, 4, 4, -1, 1, {}, q, count)) {
        return table::detail::Numbers(*value, 4, 4, -1, 1, name(), q, count);
    }
    if (!UnitRotation(q, entry.rotation)) {
        return engine::Failure{name() + " must have a length, not [0, 0, 0, 0]"};
    }
    return {};
}

// The numbers of one object row into `entry`; a failure names `where`.
engine::Status ReadObjectNumbers(const nlohmann::json& row, DecorationObjectEntry& entry,
                                 std::string_view where) {
    if (auto read = table::ReadFields(row, kDecorationObjectFields, entry, where); !read) {
        return read;
    }
    return ReadRotation(row, entry, where);
}

}  // namespace

bool UnitRotation(const float (&q)[4], engine::Quaternion& rotation) {
    const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    // Written as a negated test so that a NaN length is refused too. [0, 0, 0, 0.5] has length 0.5
    // and becomes [0, 0, 0, 1]; [0, 0, 0, 0.0005] is refused, and `rotation` is then left as it
    // was.
    if (!(length >= 1e-3f)) return false;
    rotation = {q[0] / length, q[1] / length, q[2] / length, q[3] / length};
    return true;
}

std::string LevelDecorationFile(std::size_t level) {
    return "decorations/level-" + std::to_string(level + 1) + ".json";
}

engine::Result<LevelDecorationTable> ReadLevelDecorationTable(std::string_view text,
                                                              std::string_view fileName) {
    if (auto plain = ScanPlainDecorationTable(text)) return std::move(*plain);
    return ReadLevelDecorationTableInFull(text, fileName);
}

engine::Result<LevelDecorationTable> ReadLevelDecorationTableInFull(std::string_view text,
                                                                    std::string_view fileName) {
    const auto json = table::Parse(text, fileName);
    if (!json) return engine::Failure{json.error()};
    LevelDecorationTable table;
    // The presence of "appearance" is what turns `managed` on, whatever fields it holds.
    if (const nlohmann::json* appearance = table::Find(*json, "appearance")) {
        table.managed = true;
        if (auto read = table::ReadFields(*appearance, kAppearanceFields, table,
                                          std::string(fileName) + ": appearance");
            !read) {
            return engine::Failure{read.error()};
        }
    }
    const auto rows = table::List(*json, "objects", kMaxLevelObjects, fileName);
    if (!rows) return engine::Failure{rows.error()};
    // The list has passed its cap by now, so the text cannot make this reserve more than
    // kMaxLevelObjects entries.
    table.objects.reserve((*rows)->size());
    for (const auto& row : **rows) {
        DecorationObjectEntry entry;
        // A level holds thousands of rows, so a row's name is made only for its failure: a
        // failed read keeps nothing that matters, and reading again with the name fails alike.
        if (!ReadObjectNumbers(row, entry, {})) {
            // Every earlier row was pushed, so the table's size is this row's index, from 0.
            const std::string where =
                std::string(fileName) + ": " +
                table::Entry("object", table.objects.size(), row, "objectName");
            DecorationObjectEntry again;
            return engine::Failure{ReadObjectNumbers(row, again, where).error()};
        }
        table::GetText(row, "templateName", entry.templateName);
        table::GetText(row, "objectName", entry.objectName);
        table.objects.push_back(std::move(entry));
    }
    return table;
}

std::shared_ptr<const LevelDecorationTable> LoadLevelDecoration(std::size_t level) {
    const std::string file = LevelDecorationFile(level);
    return table::LoadShared(
        file, [&file](std::string_view text) { return ReadLevelDecorationTable(text, file); },
        "level " + std::to_string(level + 1) + " has no generated decoration",
        LevelDecorationTable{});
}

}  // namespace content
