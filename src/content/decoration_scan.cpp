#include "content/decoration_scan.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>
#include <utility>

#include "content/json_table.h"

namespace content {

namespace {

// Reads the text from the front, giving up (false) at the first thing it does not take.
class PlainScanner {
  public:
    explicit PlainScanner(std::string_view text) : at_(text.data()), end_(at_ + text.size()) {}

    bool AtEnd() {
        SkipSpace();
        return at_ == end_;
    }
    // The next character, after white space, when it is `c`: taken.
    bool Take(char c) {
        SkipSpace();
        if (at_ == end_ || *at_ != c) return false;
        ++at_;
        return true;
    }
    // A text of printable ASCII without escapes.
    bool Text(std::string_view& text) {
        if (!Take('"')) return false;
        const char* start = at_;
        while (at_ != end_ && *at_ != '"') {
            const auto c = static_cast<unsigned char>(*at_);
            if (c < 0x20 || c >= 0x80 || c == '\\') return false;
            ++at_;
        }
        if (at_ == end_) return false;
        text = std::string_view(start, static_cast<std::size_t>(at_ - start));
        ++at_;
        return true;
    }
    // A JSON number, as the full reader's parser keeps it: a whole one without fraction or
    // exponent as a 64-bit integer, any other as the nearest double. Out of range either way
    // is left to the full reader, which keeps such numbers its own way.
    struct Scanned {
        bool whole = false;
        std::int64_t integer = 0;
        double number = 0;
        engine::OutsideValue Outside() const {
            return whole ? engine::OutsideValue::Integer(integer)
                         : engine::OutsideValue::Number(number);
        }
    };
    bool Number(Scanned& scanned) {
        SkipSpace();
        const char* start = at_;
        if (at_ != end_ && *at_ == '-') ++at_;
        if (at_ == end_ || !IsDigit(*at_)) return false;
        if (*at_ == '0') {
            ++at_;
        } else {
            SkipDigits();
        }
        scanned.whole = true;
        if (at_ != end_ && *at_ == '.') {
            scanned.whole = false;
            ++at_;
            if (at_ == end_ || !IsDigit(*at_)) return false;
            SkipDigits();
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            scanned.whole = false;
            ++at_;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
            if (at_ == end_ || !IsDigit(*at_)) return false;
            SkipDigits();
        }
        const auto [stop, error] = scanned.whole ? std::from_chars(start, at_, scanned.integer)
                                                 : std::from_chars(start, at_, scanned.number);
        return error == std::errc{} && stop == at_;
    }
    // A list of `count` numbers, each within [least, most].
    bool Numbers(std::size_t count, float least, float most, float* out) {
        if (!Take('[')) return false;
        const engine::NumberRange<float> range{least, most};
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0 && !Take(',')) return false;
            Scanned scanned;
            if (!Number(scanned)) return false;
            const auto checked = engine::CheckNumber(scanned.Outside(), range, {});
            if (!checked) return false;
            out[i] = *checked;
        }
        return Take(']');
    }

  private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    void SkipDigits() {
        while (at_ != end_ && IsDigit(*at_)) ++at_;
    }
    void SkipSpace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }

    const char* at_;
    const char* end_;
};

// The members of an object, "key": value, each handed to `member`, which reads the value; false
// as soon as anything is not taken.
template <class Member>
bool Members(PlainScanner& scan, Member member) {
    if (!scan.Take('{')) return false;
    if (scan.Take('}')) return true;
    do {
        std::string_view key;
        if (!scan.Text(key) || !scan.Take(':') || !member(key)) return false;
    } while (scan.Take(','));
    return scan.Take('}');
}

// The field of `fields` declared for `key`; nullptr for a key the table has no field for.
template <class Entry, std::size_t N>
const table::Field<Entry>* FieldOf(const table::Field<Entry> (&fields)[N], std::string_view key) {
    for (const auto& field : fields) {
        if (key == field.key) return &field;
    }
    return nullptr;
}

bool Row(PlainScanner& scan, DecorationObjectEntry& entry) {
    bool seenTemplate = false, seenName = false, seenPosition = false, seenScale = false,
         seenRotation = false;
    const auto once = [](bool& seen) { return !std::exchange(seen, true); };
    return Members(scan, [&](std::string_view key) {
        std::string_view text;
        float n[4] = {};
        if (key == "templateName") {
            if (!once(seenTemplate) || !scan.Text(text)) return false;
            entry.templateName = text;
        } else if (key == "objectName") {
            if (!once(seenName) || !scan.Text(text)) return false;
            entry.objectName = text;
        } else if (key == "position" || key == "scale") {
            // The range as the full reader takes it from the field.
            const auto* field = FieldOf(kDecorationObjectFields, key);
            if (!once(key == "position" ? seenPosition : seenScale) || !field ||
                !scan.Numbers(3, static_cast<float>(field->low), static_cast<float>(field->high),
                              n)) {
                return false;
            }
            (key == "position" ? entry.position : entry.scale) = {n[0], n[1], n[2]};
        } else if (key == "rotation") {
            if (!once(seenRotation) || !scan.Numbers(4, -1, 1, n) ||
                !UnitRotation(n, entry.rotation)) {
                return false;
            }
        } else {
            return false;
        }
        return true;
    });
}

// The appearance's numbers go through the full reader's own checks: one small object per file.
bool Appearance(PlainScanner& scan, LevelDecorationTable& table) {
    nlohmann::json appearance = nlohmann::json::object();
    const bool read = Members(scan, [&](std::string_view key) {
        PlainScanner::Scanned scanned;
        if (!FieldOf(kAppearanceFields, key) || appearance.contains(key) || !scan.Number(scanned)) {
            return false;
        }
        if (scanned.whole) {
            appearance[std::string(key)] = scanned.integer;
        } else {
            appearance[std::string(key)] = scanned.number;
        }
        return true;
    });
    table.managed = true;
    return read && table::ReadFields(appearance, kAppearanceFields, table, {});
}

}  // namespace

std::optional<LevelDecorationTable> ScanPlainDecorationTable(std::string_view text) {
    if (text.size() > table::kMaxTableBytes) return std::nullopt;
    PlainScanner scan(text);
    LevelDecorationTable table;
    bool seenAppearance = false, seenObjects = false;
    const bool read = Members(scan, [&](std::string_view key) {
        if (key == "appearance")
            return !std::exchange(seenAppearance, true) && Appearance(scan, table);
        if (key != "objects" || std::exchange(seenObjects, true) || !scan.Take('[')) return false;
        if (scan.Take(']')) return true;
        do {
            if (table.objects.size() == kMaxLevelObjects) return false;
            DecorationObjectEntry& entry = table.objects.emplace_back();
            if (!Row(scan, entry)) return false;
        } while (scan.Take(','));
        return scan.Take(']');
    });
    if (!read || !scan.AtEnd()) return std::nullopt;
    return table;
}

}  // namespace content
