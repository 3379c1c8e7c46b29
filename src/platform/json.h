#pragma once
// The JSON reader: the one door through which the system reads JSON that comes from outside, the
// self-hosted remote values, the cross-promotion descriptor and the more-apps list.
//
// What it provides: Parse() turns a text into a tree of immutable values, or fails, as every
// fallible door does (engine/result.h), with one line that says why and where; reading the tree
// never fails and never throws: a missing member, an element past the end or a value of another
// type reads as the caller's fallback, so a caller writes `doc["Version"].IntOr(0)` and needs no
// checks between. A number that must be of its type and within a range is read with the checked
// read instead (NumberIn, engine/outside_number.h): it fails rather than falls back, with one
// line that names the value.
//
// Limits the system must live with, because every such text is hostile until read:
// - Parse() refuses, with a failure, a text longer than Limits::maxBytes, containers nested deeper
//   than Limits::maxDepth, or more than Limits::maxValues values. Nothing is read past the first
//   fault, and no partial tree is returned.
// - Strict JSON only (RFC 8259): no comments, no trailing commas, no NaN or Infinity, strings in
//   valid UTF-8, one value per text with only white space after it. A UTF-8 byte order mark
//   at the start is skipped, as downloaded files often carry one.
// - A number is kept as a double, and exactly as a 64-bit integer when it is one that fits;
//   a number too large for a double is a failure.
// - An object may name a member twice; the last one counts, in the position where it last
//   appeared. Member names are compared byte for byte (case matters).
// - Reading only: the system never writes JSON through this door.
//
// Who implements it: the engine (src/engine/json.cpp, over nlohmann/json), on every platform, as
// the reader has no platform of its own. The stand-ins in src/sdk read their own configuration
// files directly and do not need this door.
//
// Validity: values are plain data. Parse() and every read are safe from any thread; a value may be
// copied (a deep copy), moved and kept for as long as the caller likes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/outside_number.h"
#include "engine/result.h"

namespace json {

struct Member;

// One JSON value, or the absence of one (what a lookup that finds nothing returns).
class Value {
  public:
    enum class Kind { Absent, Null, Boolean, Number, Text, Array, Object };

    Value() = default;  // absent
    // An empty object: what a caller keeps when the text it read had no such section.
    static Value EmptyObject();

    Kind kind() const;
    bool exists() const { return kind() != Kind::Absent; }
    bool IsNull() const { return kind() == Kind::Null; }
    bool IsBoolean() const { return kind() == Kind::Boolean; }
    bool IsNumber() const { return kind() == Kind::Number; }
    bool IsText() const { return kind() == Kind::Text; }
    bool IsArray() const { return kind() == Kind::Array; }
    bool IsObject() const { return kind() == Kind::Object; }

    // ---- Typed reads. None fails; each names what it accepts, everything else reads as the
    // fallback. "Text holding a number" means the whole text is a JSON number ("12", "-0.5",
    // "1e3"; no spaces, no sign "+"), which then reads as that number would.

    // Text: itself. Number: its shortest form that reads back the same ("5", "0.1", "1e+21").
    // Boolean: "true" or "false". Absent, null, array, object: no text (nullopt), which a caller
    // can tell apart from the empty text.
    std::optional<std::string> Text() const;
    std::string TextOr(std::string_view fallback) const;

    // Number or text holding a number: the number with its fraction dropped (toward zero), if the
    // result fits the type. Boolean: 1 or 0.
    std::int64_t LongOr(std::int64_t fallback) const;
    std::int32_t IntOr(std::int32_t fallback) const;

    // Number or text holding a number: the number. Boolean: 1 or 0.
    double DoubleOr(double fallback) const;

    // Boolean: itself. Text "true" or "false" in any letter case: that. Number or text holding a
    // number: whether it is not 0.
    bool BoolOr(bool fallback) const;

    // The same reads without a fallback: nullopt where those give theirs, so that a caller can
    // tell a value read from one that was not there to read.
    std::optional<std::int64_t> Long() const;
    std::optional<double> Double() const;
    std::optional<bool> Bool() const;

    // ---- The checked read. The number within `range` (whole numbers for an integer type), or
    // one line: `<name> must be a whole number from 1 to 99, not 2.5`. Nothing is converted, as
    // the typed reads convert: a text holding a number, a boolean and an absent value are no
    // numbers here; a caller with a fallback for an absent value tests exists() first.
    template <class T>
    engine::Result<T> NumberIn(engine::NumberRange<T> range, std::string_view name) const {
        return engine::CheckNumber(AsOutside(), range, name);
    }
    // This value in the checked read's terms.
    engine::OutsideValue AsOutside() const;

    // ---- Containers.

    // Elements of an array or members of an object; 0 for every other kind.
    std::size_t size() const;

    // The member of that name; an absent value when there is none or this is not an object.
    const Value& operator[](std::string_view name) const;
    // The same, as a pointer: null when there is none.
    const Value* Find(std::string_view name) const;
    // The element at `index`; an absent value past the end or when this is not an array.
    const Value& operator[](std::size_t index) const;

    // An array's elements, in order; empty for every other kind.
    std::span<const Value> elements() const;
    // An object's members, in the text's order (a name given twice: at its last place); empty
    // for every other kind.
    std::span<const Member> members() const;

  private:
    friend class TreeBuilder;  // the parser's side of the tree (src/engine/json.cpp)

    struct Number {
        double value = 0.0;
        std::optional<std::int64_t> exact;  // set when the number is an integer that fits
    };
    std::variant<std::monostate, std::nullptr_t, bool, Number, std::string, std::vector<Value>,
                 std::vector<Member>>
        data_;
};

struct Member {
    std::string name;
    Value value;
};

// Caps on what Parse() takes in. The defaults cover every text the system reads (a descriptor of a
// few hundred values, three levels deep) many times over.
struct Limits {
    std::size_t maxBytes = std::size_t{1} << 20;  // = 1 MiB, the whole text, in bytes
    std::size_t maxDepth = 64;       // containers open at once; a bare number or text is depth 0
    std::size_t maxValues = 100000;  // every value counts, containers and member values included
};

// The deepest nesting any Limits may ask for; a larger maxDepth is lowered to it, because copying
// and releasing a tree walk it by recursion.
inline constexpr std::size_t kDeepestNesting = 512;

// Reads `text` as one JSON value. Never throws for anything in the text; only running out of
// memory can escape.
//
// A failure's text is the reason, then the byte where reading stopped, as a reader of the text
// finds it: "<reason> at line <L>, column <C> (byte <B>)", e.g. "more than 3 values at line 1,
// column 16 (byte 15)". Lines count "\n" from 1, the column counts bytes from 1 at the start of
// that line, and the byte counts from 0 at the start of the text. For a cap, that byte is the one
// that tipped it; for a text that is too long, the first byte beyond Limits::maxBytes. The reason
// is ASCII and at most a couple of hundred characters: the text's own bytes it quotes are cut
// short and anything unprintable is written out (\xNN), so the failure is safe to log.
engine::Result<Value> Parse(std::string_view text, const Limits& limits = {});

}  // namespace json
