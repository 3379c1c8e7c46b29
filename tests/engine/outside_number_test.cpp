/*
 * Checks how numbers from outside data are accepted or refused, and the exact wording of each
 * refusal. An input, either JSON text or a raw double, is first turned into an OutsideValue, which
 * CheckNumber then holds against a typed range. The table tests compare the result, value or
 * error, with one expected string. The remaining tests go straight to the parts around that path:
 * how refused values are shown, the limits of 64-bit integers, reading by name from a JSON
 * document, and numbers held in text.
 */
#include "engine/outside_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/json.h"

namespace {

// What came in: a JSON text, read through the JSON door's adapter, or a raw double as other
// readers may hand over (JSON has no NaN or infinity).
using Input = std::variant<const char*, double>;

// Text that does not parse comes back as Missing, so a mistyped row fails with "not missing" in
// its message. That differs from a JSON null, which parses and is shown as null.
engine::OutsideValue From(const Input& input) {
    if (const double* raw = std::get_if<double>(&input)) return engine::OutsideValue::Number(*raw);
    const auto parsed = json::Parse(std::get<const char*>(input));
    return parsed ? parsed->AsOutside() : engine::OutsideValue::Missing();
}

// What came in, and the outcome of its checked read: "= value", or the failure's text.
struct Case {
    Input input;
    std::string outcome;
};

// T can't be deduced from the braced range at the calls, so each names it. It also decides the
// rule: an integral T demands a whole number, a floating one any finite number.
template <class T>
void ExpectOutcomes(const std::vector<Case>& cases, engine::NumberRange<T> range,
                    std::string_view name) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        const auto read = engine::CheckNumber(From(c.input), range, name);
        if (!read) {
            EXPECT_EQ(read.error(), c.outcome);
        } else if constexpr (std::is_integral_v<T>) {
            EXPECT_EQ("= " + std::to_string(*read), c.outcome);
        } else {
            // std::to_string would give "0.500000" for 0.5 and never match the table, so floating
            // values go through ShowNumber.
            EXPECT_EQ("= " + engine::ShowNumber(*read), c.outcome);
        }
    }
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Both bounds belong to the range. The range has to be checked before narrowing to int: 4294967301
// cut to 32 bits would be 5 and pass. NaN needs its own care too, since it compares false with
// both bounds and so is neither below nor above them.
TEST(OutsideNumber, AWholeNumberInItsRangeOrOneLineSayingWhatItMustBeAndWhatCame) {
    const std::string refused = R"("price" must be a whole number from 0 to 1000000, not )";
    ExpectOutcomes<int>(
        {
            {"500", "= 500"},
            {"0", "= 0"},
            {"1000000", "= 1000000"},
            {"5.0", "= 5"},  // whole, however written
            {"1e2", "= 100"},
            {"-1", refused + "-1"},
            {"1000001", refused + "1000001"},
            {"2.5", refused + "2.5"},
            {"1e97", refused + "1e+97"},
            {"9223372036854775808", refused + "9223372036854775808"},  // 2^63
            {"4294967301", refused + "4294967301"},                    // 2^32 + 5
            {kNaN, refused + "NaN"},
            {kInfinity, refused + "infinity"},
            {-kInfinity, refused + "-infinity"},
            {R"("500")", refused + R"(the text "500")"},
            {"true", refused + "true"},
            {"null", refused + "null"},
            {"[500]", refused + "a list"},
            {R"({"price": 500})", refused + "an object"},
        },
        {0, 1000000}, R"("price")");
}

// The lower bound 0.01f is slightly less than 0.01 when widened to double, yet the message must
// show it as 0.01, without the stray digits.
TEST(OutsideNumber, AFiniteNumberInItsRangeOrOneLineSayingWhatItMustBeAndWhatCame) {
    const std::string refused = R"("damage" must be a number from 0.01 to 1, not )";
    ExpectOutcomes<float>(
        {
            {"0.5", "= 0.5"},
            {"0.01", "= 0.01"},
            {"1", "= 1"},
            {"0", refused + "0"},
            {"1.5", refused + "1.5"},
            {"-0.1", refused + "-0.1"},
            {"1e97", refused + "1e+97"},
            {"9223372036854775808", refused + "9223372036854775808"},
            {kNaN, refused + "NaN"},
            {kInfinity, refused + "infinity"},
            {R"("0.5")", refused + R"(the text "0.5")"},
            {"false", refused + "false"},
            {"null", refused + "null"},
            {"[0.5]", refused + "a list"},
        },
        {0.01f, 1.0f}, R"("damage")");
}

TEST(OutsideNumber, WhatCameIsShownOnOneShortPrintableLine) {
    // Calls error() without looking at the result first, so it may be given only values that the
    // range 0 to 9 refuses.
    const auto refusal = [](const engine::OutsideValue& value) {
        return engine::CheckNumber(value, engine::NumberRange<int>{0, 9}, "n").error();
    };
    // The text is 50 letters and a newline, 51 bytes. The first 40 are shown, and the count in the
    // marker is of the whole text, not of the part cut off.
    EXPECT_EQ(refusal(engine::OutsideValue::Text(std::string(50, 'a') + "\n")),
              "n must be a whole number from 0 to 9, not the text \"" + std::string(40, 'a') +
                  " [cut: 51 bytes in all]\"");
    EXPECT_EQ(refusal(engine::OutsideValue::Text("two\nlines\xff")),
              "n must be a whole number from 0 to 9, not the text \"two\\nlines\\xff\"");
    // Looking up a key in an empty Value gives a missing value that can still be checked, not a
    // failure at the lookup.
    EXPECT_EQ(refusal(json::Value()["absent"].AsOutside()),
              "n must be a whole number from 0 to 9, not missing");
}

// The upper bound 2^63 - 1 has no exact double and rounds to 2^63, so a comparison made in double
// would let 9223372036854775808 in. The first row of each list stands on either side of that edge.
TEST(OutsideNumber, TheWidestWholeRangeTakesEvery64BitIntegerAndNothingBeyond) {
    const engine::NumberRange<std::int64_t> every{std::numeric_limits<std::int64_t>::min(),
                                                  std::numeric_limits<std::int64_t>::max()};
    for (const char* inside : {"9223372036854775807", "-9223372036854775808", "-1e18"}) {
        EXPECT_TRUE(engine::CheckNumber(From(inside), every, "n")) << inside;
    }
    for (const char* beyond : {"9223372036854775808", "-9223372036854775809e10", "1e19"}) {
        EXPECT_FALSE(engine::CheckNumber(From(beyond), every, "n")) << beyond;
    }
}

TEST(OutsideNumber, TheJsonDoorReadsCheckedNumbersByName) {
    const auto doc = json::Parse(R"({"Version": 3, "Ratio": 2.5})");
    ASSERT_TRUE(doc);
    EXPECT_EQ(*(*doc)["Version"].NumberIn(engine::NumberRange<std::int64_t>{1, 99}, "Version"), 3);
    // The name goes into the message as given, so the caller supplies the quotes. The same 2.5 is
    // refused here and taken below, because the type of the range decides whether it must be
    // whole.
    EXPECT_EQ((*doc)["Ratio"].NumberIn(engine::NumberRange<int>{1, 99}, "\"Ratio\"").error(),
              R"("Ratio" must be a whole number from 1 to 99, not 2.5)");
    EXPECT_DOUBLE_EQ(*(*doc)["Ratio"].NumberIn(engine::NumberRange<double>{0, 10}, "Ratio"), 2.5);
}

// Blanks around the number and a single leading plus are allowed, while hex, thousands separators
// and a second sign make it text. 9223372036854775807 keeps every digit, which a double could not
// hold. Being a Number says nothing about being acceptable: overflow gives infinity and "nan"
// gives NaN, both of which CheckNumber refuses.
TEST(OutsideNumber, ATextHoldingANumberReadsAsThatNumberAndAnyOtherAsText) {
    using Kind = engine::OutsideValue::Kind;
    const struct TextCase {
        const char* text;
        Kind kind;
        const char* shown;
    } cases[] = {
        {"50", Kind::Number, "50"},
        {" -2 \t", Kind::Number, "-2"},
        {"+1.5", Kind::Number, "1.5"},
        {"1e3", Kind::Number, "1000"},
        {"9223372036854775807", Kind::Number, "9223372036854775807"},
        {"99999999999999999999", Kind::Number, "1e+20"},
        {"1e999", Kind::Number, "infinity"},
        {"-1e999", Kind::Number, "-infinity"},
        {"1e-999", Kind::Number, "0"},
        {"nan", Kind::Number, "NaN"},
        {"", Kind::Text, "the text \"\""},
        {"+", Kind::Text, "the text \"+\""},
        {"+-1", Kind::Text, "the text \"+-1\""},
        {"5 5", Kind::Text, "the text \"5 5\""},
        {"0x10", Kind::Text, "the text \"0x10\""},
        {"1,000", Kind::Text, "the text \"1,000\""},
    };
    for (const auto& c : cases) {
        const auto value = engine::OutsideValue::NumberInText(c.text);
        EXPECT_EQ(value.kind(), c.kind) << c.text;
        EXPECT_EQ(value.Shown(), c.shown) << c.text;
    }
}

}  // namespace
