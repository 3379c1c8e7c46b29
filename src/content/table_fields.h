#pragma once
// The numeric fields of a content table's entries, declared once per table as a table of fields:
// each names its key, the member of the entry it fills and the numbers it accepts. The reader
// (content/json_table.h) checks every number against its field before it is kept, and a loaded
// table can be checked against the same declaration (Holds), so the two never drift apart.
//
//   inline constexpr table::Field<GunEntry> kGunFields[] = {
//       {"price", &GunEntry::price, 0, 1000000},  // a whole number: an int member
//       {"damage", &GunEntry::damage, 0, 1},      // a number: a float member
//   };

#include <cstddef>

#include "platform/engine.h"

namespace content::table {

template <class Entry>
struct Field {
    enum class Kind {
        Whole,   // a whole number
        Number,  // a finite number
        Point,   // [a, b]: two numbers, into two members
        Vector,  // [x, y, z]
        Colour,  // [r, g, b] or [r, g, b, a], each from 0 to 1 (alpha 1 when left out)
    };

    constexpr Field(const char* name, int Entry::*member, int least, int most)
        : key(name), kind(Kind::Whole), whole(member), low(least), high(most) {}
    constexpr Field(const char* name, float Entry::*member, float least, float most)
        : key(name), kind(Kind::Number), number(member), low(least), high(most) {}
    constexpr Field(const char* name, float Entry::*first, float Entry::*then, float least,
                    float most)
        : key(name), kind(Kind::Point), number(first), second(then), low(least), high(most) {}
    constexpr Field(const char* name, engine::Vector3 Entry::*member, float least, float most)
        : key(name), kind(Kind::Vector), vector(member), low(least), high(most) {}
    constexpr Field(const char* name, engine::Color Entry::*member)
        : key(name), kind(Kind::Colour), colour(member), low(0), high(1) {}

    const char* key;
    Kind kind;
    int Entry::*whole = nullptr;
    float Entry::*number = nullptr;  // a Number, or a Point's first
    float Entry::*second = nullptr;  // a Point's second
    engine::Vector3 Entry::*vector = nullptr;
    engine::Color Entry::*colour = nullptr;
    // Whole fields hold ints here, which a double holds exactly.
    double low;
    double high;
};

// Whether every number of `entry` that the fields declare lies in its range.
template <class Entry, std::size_t N>
bool Holds(const Field<Entry> (&fields)[N], const Entry& entry) {
    for (const Field<Entry>& field : fields) {
        const auto in = [&](double value) { return value >= field.low && value <= field.high; };
        bool held = true;
        switch (field.kind) {
            case Field<Entry>::Kind::Whole:
                held = in(entry.*field.whole);
                break;
            case Field<Entry>::Kind::Number:
                held = in(entry.*field.number);
                break;
            case Field<Entry>::Kind::Point:
                held = in(entry.*field.number) && in(entry.*field.second);
                break;
            case Field<Entry>::Kind::Vector: {
                const engine::Vector3& v = entry.*field.vector;
                held = in(v.x) && in(v.y) && in(v.z);
                break;
            }
            case Field<Entry>::Kind::Colour: {
                const engine::Color& c = entry.*field.colour;
                held = in(c.r) && in(c.g) && in(c.b) && in(c.a);
                break;
            }
        }
        if (!held) return false;
    }
    return true;
}

}  // namespace content::table
