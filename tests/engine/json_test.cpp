#include "platform/json.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Kind = json::ParseError::Kind;

struct BadText {
    const char* name;
    std::string text;
    json::Limits limits;
    Kind kind;
    std::size_t offset;
    std::size_t line;
    std::size_t column;
};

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

TEST(JsonParse, HostileOrBrokenTextIsRefusedWithWhereAndWhy) {
    const std::vector<BadText> cases = {
        {"empty text", "", {}, Kind::Syntax, 0, 1, 1},
        {"bad literal", R"({"a":tru})", {}, Kind::Syntax, 8, 1, 9},
        {"trailing comma, second line", "[1,\n 2,]", {}, Kind::Syntax, 7, 2, 4},
        {"text after the value", R"({"a":1}x)", {}, Kind::Syntax, 7, 1, 8},
        {"comment", "[1] // note", {}, Kind::Syntax, 4, 1, 5},
        {"single quotes", "{'a':1}", {}, Kind::Syntax, 1, 1, 2},
        {"NaN", "NaN", {}, Kind::Syntax, 0, 1, 1},
        {"unterminated", R"({"a":[1,2)", {}, Kind::Syntax, 9, 1, 10},
        {"bad UTF-8 in a string", "[\"\xff\"]", {}, Kind::Syntax, 2, 1, 3},
        {"number beyond a double", "[1e400]", {}, Kind::NumberTooLarge, 5, 1, 6},
        // The caps: the byte that tips them is the one reported.
        {"one level too deep", "[[[[1]]]]", WithDepth(3), Kind::TooDeep, 3, 1, 4},
        {"depth beyond the ceiling is lowered to it", std::string(600, '['), WithDepth(100000),
         Kind::TooDeep, json::kDeepestNesting, 1, json::kDeepestNesting + 1},
        {"a flood of brackets under the default cap", std::string(1000000, '['), WithBytes(2000000),
         Kind::TooDeep, 64, 1, 65},
        {"one value too many", "[true,false,null]", WithValues(3), Kind::TooManyValues, 15, 1, 16},
        {"one byte too long", "\n[1, 2]", WithBytes(6), Kind::TooLong, 6, 2, 6},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.name);
        const auto result = json::Parse(bad.text, bad.limits);
        ASSERT_FALSE(result.ok());
        EXPECT_FALSE(result.value.exists());
        EXPECT_EQ(result.error->kind, bad.kind);
        EXPECT_EQ(result.error->offset, bad.offset);
        EXPECT_EQ(result.error->line, bad.line);
        EXPECT_EQ(result.error->column, bad.column);
        EXPECT_FALSE(result.error->reason.empty());
        for (const char c : result.error->reason) {
            EXPECT_TRUE(c >= 0x20 && c <= 0x7e)
                << "unprintable byte " << int(c) << " in the reason";
        }
        EXPECT_LE(result.error->reason.size(), 210u);
    }
}

TEST(JsonParse, TextsJustInsideTheCapsAreRead) {
    EXPECT_TRUE(json::Parse("[[[1]]]", WithDepth(3)).ok());
    EXPECT_TRUE(json::Parse("[true,false,null]", WithValues(4)).ok());
    EXPECT_TRUE(json::Parse("[1, 2]", WithBytes(6)).ok());
    EXPECT_TRUE(json::Parse("\xEF\xBB\xBF{\"Version\": 2}").ok()) << "a byte order mark is skipped";
}

TEST(JsonParse, TheReasonQuotesTheTextShortAndPrintable) {
    const std::string longString = "[\"" + std::string(5000, 'x') + "\x01\"]";
    const auto result = json::Parse(longString);
    ASSERT_FALSE(result.ok());
    EXPECT_LE(result.error->reason.size(), 210u);
    EXPECT_EQ(result.error->Describe().rfind("line 1, column ", 0), 0u) << result.error->Describe();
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
        ASSERT_TRUE(parsed.ok()) << parsed.error->Describe();
        const json::Value& value = parsed.value;
        EXPECT_EQ(value.Text(), row.text);
        EXPECT_EQ(value.TextOr("fallback"), row.text.value_or("fallback"));
        EXPECT_EQ(value.LongOr(-7), row.asLong.value_or(-7));
        EXPECT_EQ(value.IntOr(-7), row.asInt.value_or(-7));
        EXPECT_EQ(value.DoubleOr(-7.5), row.asDouble.value_or(-7.5));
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
    ASSERT_TRUE(parsed.ok()) << parsed.error->Describe();
    const json::Value& doc = parsed.value;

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
    EXPECT_TRUE(kept.IsObject());
    EXPECT_EQ(kept.size(), 0u);
    EXPECT_FALSE(kept["IntAdTimes"].exists());
}

TEST(JsonValue, MembersKeepTheTextsOrder) {
    const auto parsed = json::Parse(R"({"b": 1, "a": 2, "c": 3, "a": 4})");
    ASSERT_TRUE(parsed.ok());
    std::vector<std::string> names;
    std::vector<std::int64_t> values;
    for (const auto& member : parsed.value.members()) {
        names.push_back(member.name);
        values.push_back(member.value.LongOr(0));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(values, (std::vector<std::int64_t>{1, 3, 4}));
}

}  // namespace
