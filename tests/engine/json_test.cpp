/*
 * Pins down which JSON texts are accepted, how a refusal is worded and how parsed values read.
 * Parse takes a text and optional limits and yields either a value or a one-line error that ends
 * with the place of the fault. The value tests start from a successful parse and go through typed
 * reads, which convert or return the caller's fallback, and through lookups, which give an absent
 * value instead of failing.
 */
#include "platform/json.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A text the reader refuses, and how its failure reads: a reason that tells the fault (`reason` is
// part of it), then " at " and `where`.
struct BadText {
    const char* name;
    std::string text;
    json::Limits limits;
    const char* reason;
    const char* where;
};

// Changes one cap and leaves the others at their defaults, as the two helpers below do. The flood
// of brackets relies on this: it raises the byte cap to run into the default depth.
json::Limits WithDepth(std::size_t depth) {
    json::Limits limits;
    limits.maxDepth = depth;
    return limits;
}

json::Limits WithValues(std::size_t values) {
    json::Limits limits;
    limits.maxValues = values;
    return limits;
}

json::Limits WithBytes(std::size_t bytes) {
    json::Limits limits;
    limits.maxBytes = bytes;
    return limits;
}

// One printable line, short enough for the log however long the text it quotes.
void ExpectLoggable(const std::string& error) {
    // Where char is signed, a byte above 0x7f is negative and fails the lower bound; where it is
    // unsigned, it fails the upper one.
    for (const char c : error) {
        EXPECT_TRUE(c >= 0x20 && c <= 0x7e) << "unprintable byte " << int(c) << " in " << error;
    }
    EXPECT_LE(error.size(), 260u);
}

TEST(JsonParse, HostileOrBrokenTextIsRefusedWithWhereAndWhy) {
    const json::Limits plain;
    const std::vector<BadText> cases = {
        {"empty text", "", plain, "unexpected end of input", "line 1, column 1 (byte 0)"},
        {"bad literal", R"({"a":tru})", plain, "invalid literal", "line 1, column 9 (byte 8)"},
        {"trailing comma, second line", "[1,\n 2,]", plain, "unexpected ']'",
         "line 2, column 4 (byte 7)"},
        {"text after the value", R"({"a":1}x)", plain, "expected end of input",
         "line 1, column 8 (byte 7)"},
        {"comment", "[1] // note", plain, "expected end of input", "line 1, column 5 (byte 4)"},
        {"single quotes", "{'a':1}", plain, "expected string literal", "line 1, column 2 (byte 1)"},
        {"NaN", "NaN", plain, "invalid literal", "line 1, column 1 (byte 0)"},
        {"unterminated", R"({"a":[1,2)", plain, "unexpected end of input; expected ']'",
         "line 1, column 10 (byte 9)"},
        {"bad UTF-8 in a string", "[\"\xff\"]", plain, "ill-formed UTF-8 byte",
         "line 1, column 3 (byte 2)"},
        {"a NUL byte, with text after it", std::string("{\"a\":\"b\"}\0garbage", 17), plain,
         "a NUL byte", "line 1, column 10 (byte 9)"},
        {"number beyond a double", "[1e400]", plain, "number overflow",
         "line 1, column 6 (byte 5)"},
        // The caps: the byte that tips them is the one reported.
        {"one level too deep", "[[[[1]]]]", WithDepth(3), "containers nested deeper than 3",
         "line 1, column 4 (byte 3)"},
        {"depth beyond the ceiling is lowered to it", std::string(600, '['), WithDepth(100000),
         "containers nested deeper than 512", "line 1, column 513 (byte 512)"},
        {"a flood of brackets under the default cap", std::string(1000000, '['), WithBytes(2000000),
         "containers nested deeper than 64", "line 1, column 65 (byte 64)"},
        {"one value too many", "[true,false,null]", WithValues(3), "more than 3 values",
         "line 1, column 16 (byte 15)"},
        {"one byte too long", "\n[1, 2]", WithBytes(6),
         "text of 7 bytes, longer than the 6 allowed", "line 2, column 6 (byte 6)"},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.name);
        const auto result = json::Parse(bad.text, bad.limits);
        ASSERT_FALSE(result.ok());
        const std::string& error = result.error();
        // The place has to end the message; it is cut off before the reason is looked for, so the
        // reason cannot be found in it.
        const std::string where = std::string(" at ") + bad.where;
        EXPECT_TRUE(error.ends_with(where)) << error;
        EXPECT_NE(error.substr(0, error.size() - where.size()).find(bad.reason), std::string::npos)
            << error;
        ExpectLoggable(error);
    }
}

// The caps are inclusive: 3 levels under a depth of 3, 4 values counting the array itself, 6 bytes
// of 6.
TEST(JsonParse, TextsJustInsideTheCapsAreRead) {
    EXPECT_TRUE(json::Parse("[[[1]]]", WithDepth(3)).ok());
    EXPECT_TRUE(json::Parse("[true,false,null]", WithValues(4)).ok());
    EXPECT_TRUE(json::Parse("[1, 2]", WithBytes(6)).ok());
    EXPECT_TRUE(json::Parse("\xEF\xBB\xBF{\"Version\": 2}").ok()) << "a byte order mark is skipped";
}

TEST(JsonParse, TheReasonQuotesTheTextShortAndPrintable) {
    // Bracket and quote take bytes 0 and 1 and the x's bytes 2 to 5001, so the raw control
    // character, which JSON forbids inside a string, is byte 5002 at column 5003.
    const std::string longString = "[\"" + std::string(5000, 'x') + "\x01\"]";
    const auto result = json::Parse(longString);
    ASSERT_FALSE(result.ok());
    ExpectLoggable(result.error());
    EXPECT_TRUE(result.error().ends_with(" at line 1, column 5003 (byte 5002)")) << result.error();
}

// How one JSON value reads through each typed read; nullopt: it reads as the fallback.
struct Reading {
    const char* json;
    std::optional<std::string> text;
    std::optional<std::int64_t> asLong;
    std::optional<std::int32_t> asInt;
    std::optional<double> asDouble;
    std::optional<bool> asBool;
};

TEST(JsonValue, TypedReadsTakeWhatTheyCanAndElseTheFallback) {
    using std::nullopt;
    // Fractions are cut toward zero, so -5.9 reads as -5. 3000000000 is beyond 2147483647, so the
    // 32-bit read falls back while the 64-bit one keeps it. 2^64 - 1 fits no signed 64-bit
    // integer, and as a double it rounds to 2^64, hence the text ending in 616. A string has to be
    // a number as a whole, without a leading space, plus sign or hexadecimal prefix. As a bool 0.1
    // is true, though its integer is 0.
    const std::vector<Reading> cases = {
        {R"("5,30")", "5,30", nullopt, nullopt, nullopt, nullopt},
        {R"("")", "", nullopt, nullopt, nullopt, nullopt},
        {R"("12")", "12", 12, 12, 12.0, true},
        {R"("-0.5")", "-0.5", 0, 0, -0.5, true},
        {R"(" 12")", " 12", nullopt, nullopt, nullopt, nullopt},
        {R"("0x10")", "0x10", nullopt, nullopt, nullopt, nullopt},
        {R"("+1")", "+1", nullopt, nullopt, nullopt, nullopt},
        {R"("1e400")", "1e400", nullopt, nullopt, nullopt, nullopt},
        {R"("TRUE")", "TRUE", nullopt, nullopt, nullopt, true},
        {R"("False")", "False", nullopt, nullopt, nullopt, false},
        {"5.9", "5.9", 5, 5, 5.9, true},
        {"-5.9", "-5.9", -5, -5, -5.9, true},
        {"1e2", "100", 100, 100, 100.0, true},
        {"0", "0", 0, 0, 0.0, false},
        {"0.1", "0.1", 0, 0, 0.1, true},
        {"3000000000", "3000000000", 3000000000, nullopt, 3e9, true},
        {"-9223372036854775808", "-9223372036854775808", INT64_MIN, nullopt,
         -9.223372036854775808e18, true},
        {"18446744073709551615", "18446744073709551616", nullopt, nullopt, 1.8446744073709552e19,
         true},
        {"true", "true", 1, 1, 1.0, true},
        {"false", "false", 0, 0, 0.0, false},
        {"null", nullopt, nullopt, nullopt, nullopt, nullopt},
        {"[1]", nullopt, nullopt, nullopt, nullopt, nullopt},
        {R"({"value":1})", nullopt, nullopt, nullopt, nullopt, nullopt},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.json);
        const auto parsed = json::Parse(row.json);
        ASSERT_TRUE(parsed.ok()) << parsed.error();
        const json::Value& value = *parsed;
        EXPECT_EQ(value.Text(), row.text);
        EXPECT_EQ(value.TextOr("fallback"), row.text.value_or("fallback"));
        // No row holds -7 or -7.5, so a fallback cannot pass for a value that was read.
        EXPECT_EQ(value.LongOr(-7), row.asLong.value_or(-7));
        EXPECT_EQ(value.IntOr(-7), row.asInt.value_or(-7));
        EXPECT_EQ(value.DoubleOr(-7.5), row.asDouble.value_or(-7.5));
        // Asked with both fallbacks, since with one alone a fallback equal to the expected answer
        // would look like a successful read.
        EXPECT_EQ(value.BoolOr(false), row.asBool.value_or(false));
        EXPECT_EQ(value.BoolOr(true), row.asBool.value_or(true));
    }
}

TEST(JsonValue, LookupsThroughMissingPartsReadAsAbsent) {
    const auto parsed = json::Parse(R"({
        "Version": 6,
        "AppsAndroid": [{"Id": "com.example.one", "showPlayImg": true}, {"title": ""}],
        "RemoteAndroid": {"IntAdTimes": {"value": "5,30"}, "IntAdTimes": {"value": "9"}}
    })");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    const json::Value& doc = *parsed;

    EXPECT_EQ(doc["Version"].IntOr(0), 6);
    EXPECT_EQ(doc["version"].IntOr(0), 0) << "names are case-sensitive";
    EXPECT_EQ(doc.Find("Missing"), nullptr);

    const json::Value& apps = doc["AppsAndroid"];
    ASSERT_TRUE(apps.IsArray());
    EXPECT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0]["Id"].Text(), "com.example.one");
    EXPECT_TRUE(apps[0]["showPlayImg"].BoolOr(false));
    EXPECT_EQ(apps[1]["Id"].Text(), std::nullopt) << "an absent member has no text at all";
    EXPECT_EQ(apps[1]["title"].Text(), "") << "while an empty one has the empty text";
    EXPECT_FALSE(apps[1]["showPlayImg"].BoolOr(false));
    EXPECT_FALSE(apps[2].exists());
    // Each step through an absent value gives another absent one, so a long path needs no check on
    // the way.
    EXPECT_FALSE(apps[2]["Id"]["deeper"][0].exists());
    EXPECT_FALSE(doc[0].exists()) << "an object has no elements";
    EXPECT_FALSE(apps["Id"].exists()) << "an array has no members";

    // A name given twice: the last value counts, and the object holds it once.
    const json::Value& remote = doc["RemoteAndroid"];
    EXPECT_EQ(remote.size(), 1u);
    EXPECT_EQ(remote["IntAdTimes"]["value"].LongOr(0), 9);
    ASSERT_EQ(remote.members().size(), 1u);
    EXPECT_EQ(remote.members()[0].name, "IntAdTimes");

    // A section the text lacks is kept as an empty object.
    const json::Value kept = doc.Find("RemoteIOS") ? doc["RemoteIOS"] : json::Value::EmptyObject();
    // RemoteIOS is not in the text, so the empty object was taken: it exists as an object, yet
    // lookups in it are absent.
    EXPECT_TRUE(kept.IsObject());
    EXPECT_EQ(kept.size(), 0u);
    EXPECT_FALSE(kept["IntAdTimes"].exists());
}

TEST(JsonValue, MembersKeepTheTextsOrder) {
    // The first "a" is dropped and the name takes the place of its last occurrence, so its 4 comes
    // after the 3 of "c".
    const auto parsed = json::Parse(R"({"b": 1, "a": 2, "c": 3, "a": 4})");
    ASSERT_TRUE(parsed.ok());
    std::vector<std::string> names;
    std::vector<std::int64_t> values;
    for (const auto& member : parsed->members()) {
        names.push_back(member.name);
        values.push_back(member.value.LongOr(0));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(values, (std::vector<std::int64_t>{1, 3, 4}));
}

}  // namespace
