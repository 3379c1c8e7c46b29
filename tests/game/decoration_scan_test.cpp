// The quick read of a level's decoration table: it gives the full reader's table, bit for bit,
// for every level the game ships and for the number forms JSON allows, and leaves every other
// text to the full reader, so that what a table means never depends on which read took it.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "content/decoration_scan.h"
#include "content/json_table.h"
#include "content/level_decoration.h"

namespace {

using content::LevelDecorationTable;

// Holds two readers of the same JSON against each other, with the full reader as the reference.
// Texts that the quick scan must take go through ExpectQuickAndSame, which parses them both ways
// and hands the two tables to ExpectSameTable. Texts that it must leave are given to
// ReadLevelDecorationTable, whose result has to equal the full reader's, be it a table or an
// error. One file name serves every call, so error texts can be compared whole.
constexpr const char* kFile = "decorations/level-3.json";

// Compares representations, because == on floats calls 0.0 and -0.0 equal although their sign bits
// differ, and calls a NaN unequal to itself.
bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

void ExpectSameTable(const LevelDecorationTable& quick, const LevelDecorationTable& full) {
    EXPECT_EQ(quick.managed, full.managed);
    EXPECT_TRUE(SameBits(quick.distance, full.distance));
    EXPECT_EQ(quick.perCheck, full.perCheck);
    // Stops here when the counts differ, since the loop indexes both lists by the length of the
    // first.
    ASSERT_EQ(quick.objects.size(), full.objects.size());
    for (std::size_t i = 0; i < quick.objects.size(); ++i) {
        const auto& a = quick.objects[i];
        const auto& b = full.objects[i];
        SCOPED_TRACE(testing::Message() << "object " << i);
        EXPECT_EQ(a.templateName, b.templateName);
        EXPECT_EQ(a.objectName, b.objectName);
        // Order of the ten numbers: 0 to 2 position, 3 to 5 scale, 6 to 9 rotation. A failure at
        // "number 7" is therefore rotation.y. The second array must keep the same order.
        const float numbersA[] = {a.position.x, a.position.y, a.position.z, a.scale.x,
                                  a.scale.y,    a.scale.z,    a.rotation.x, a.rotation.y,
                                  a.rotation.z, a.rotation.w};
        const float numbersB[] = {b.position.x, b.position.y, b.position.z, b.scale.x,
                                  b.scale.y,    b.scale.z,    b.rotation.x, b.rotation.y,
                                  b.rotation.z, b.rotation.w};
        for (std::size_t n = 0; n < std::size(numbersA); ++n) {
            EXPECT_TRUE(SameBits(numbersA[n], numbersB[n])) << "number " << n;
        }
    }
}

// Takes `text` quickly and gives what the full reader gives.
void ExpectQuickAndSame(const std::string& text) {
    const auto quick = content::ScanPlainDecorationTable(text);
    // A failed ASSERT leaves this helper only, so the caller's loop still goes on to its next
    // text. It also guards the dereference below; the message is cut to 200 characters because a
    // level's table can be long.
    ASSERT_TRUE(quick) << "the quick read left it: " << text.substr(0, 200);
    const auto full = content::ReadLevelDecorationTableInFull(text, kFile);
    ASSERT_TRUE(full) << full.error();
    ExpectSameTable(*quick, *full);
}

TEST(DecorationScan, TakesEveryShippedLevelAsTheFullReaderReadsIt) {
    for (std::size_t level = 0; level < 10; ++level) {
        SCOPED_TRACE(content::LevelDecorationFile(level));
        const auto text = content::table::ReadText(content::LevelDecorationFile(level));
        ASSERT_TRUE(text) << text.error();
        ExpectQuickAndSame(*text);
    }
}

TEST(DecorationScan, KeepsEachNumberFormAsTheFullReaderDoes) {
    // Texts with keys left out check that both readers fill in the same defaults. The zeros check
    // that the sign survives alike, the long fractions that rounding to float agrees, and the
    // rotation of length 0.001 that a short but usable one is treated alike. 8000.0 is a whole
    // count despite its point, unlike the 1.5 in the next test.
    const char* const cases[] = {
        R"({"objects": []})",
        R"({})",
        " \t\r\n{ \"objects\" : [ { } ] } \n",
        R"({"objects": [{"position": [-0, -0.0, 0e0]}]})",
        R"({"objects": [{"position": [1E2, 1e+2, 12.5e-1], "scale": [1, 2.0, 20]}]})",
        R"({"objects": [{"position": [0.1, 0.2, 0.30000000000000004]}]})",
        R"({"objects": [{"position": [-10000, 10000, 9999.999999999999]}]})",
        R"({"objects": [{"rotation": [0.5, -0.5, 0.5, -0.5], "templateName": "rock"}]})",
        R"({"objects": [{"rotation": [0, 0.001, 0, 0]}]})",
        R"({"appearance": {"distance": 1e3, "perCheck": 0}, "objects": [{"objectName": ""}]})",
        R"({"appearance": {"perCheck": 8000.0, "distance": 1}})",
        R"({"appearance": {}})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        ExpectQuickAndSame(text);
    }
}

TEST(DecorationScan, LeavesAnythingElseToTheFullReader) {
    const std::string many = [] {
        std::string rows;
        // Runs to i == kMaxLevelObjects inclusive, one row over the cap. The first row has no
        // comma before it, so a cap of 2 would give {},{},{}.
        for (std::size_t i = 0; i <= content::kMaxLevelObjects; ++i) rows += i ? ",{}" : "{}";
        return R"({"objects": [)" + rows + "]}";
    }();
    struct Case {
        const char* what;
        std::string text;
    };
    // Being left does not mean being wrong: the scan may give up on a text the full reader
    // accepts. Near misses are chosen on purpose: 9223372036854775808 is one more than the largest
    // signed 64-bit number, 1e39 is beyond the largest float, about 3.4e38, and the last text is
    // one byte over the size cap.
    const Case cases[] = {
        {"an escape in a name", R"({"objects": [{"objectName": "Pine \"1\""}]})"},
        {"a name beyond ASCII", "{\"objects\": [{\"objectName\": \"Pin\xc3\xa9\"}]}"},
        {"a key of its own", R"({"objects": [{"colour": 3}]})"},
        {"a key twice", R"({"objects": [{"scale": [1, 1, 1], "scale": [2, 2, 2]}]})"},
        {"a top key of its own", R"({"version": 2, "objects": []})"},
        {"objects twice", R"({"objects": [], "objects": [{}]})"},
        {"a row that is no object", R"({"objects": [3]})"},
        {"objects that are no list", R"({"objects": {}})"},
        {"a number out of range", R"({"objects": [{"position": [1e39, 0, 0]}]})"},
        {"a whole number past 64 bits",
         R"({"objects": [{"position": [9223372036854775808, 0, 0]}]})"},
        {"a scale of two numbers", R"({"objects": [{"scale": [1, 1]}]})"},
        {"a rotation of no length", R"({"objects": [{"rotation": [0, 0, 0, 0]}]})"},
        {"a leading plus", R"({"objects": [{"position": [+1, 0, 0]}]})"},
        {"a leading zero", R"({"objects": [{"position": [01, 0, 0]}]})"},
        {"a bare point", R"({"objects": [{"position": [1., 0, 0]}]})"},
        {"a text for a number", R"({"objects": [{"position": ["1", 0, 0]}]})"},
        {"a number for a text", R"({"objects": [{"templateName": 4}]})"},
        {"a trailing comma", R"({"objects": [{},]})"},
        {"text after the table", R"({"objects": []} x)"},
        {"a byte-order mark", "\xef\xbb\xbf{\"objects\": []}"},
        {"an appearance count not whole", R"({"appearance": {"perCheck": 1.5}})"},
        {"an appearance of its own key", R"({"appearance": {"speed": 1}})"},
        {"an appearance that is no object", R"({"appearance": 5})"},
        {"more objects than the cap", many},
        {"a cut-off table", R"({"objects": [{"position": [1, 2)"},
        {"too long", std::string(content::table::kMaxTableBytes + 1, ' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // False says only that the scan gives no answer; whether the text is a valid table is
        // settled by the two reads below.
        EXPECT_FALSE(content::ScanPlainDecorationTable(c.text));
        // Whatever the full reader makes of it is what the game gets.
        const auto read = content::ReadLevelDecorationTable(c.text, kFile);
        const auto full = content::ReadLevelDecorationTableInFull(c.text, kFile);
        // Has to hold before the branch, which looks at read alone and then uses both results. A
        // mismatch here ends the whole test, not just this case.
        ASSERT_EQ(read.ok(), full.ok());
        if (read.ok()) {
            ExpectSameTable(*read, *full);
        } else {
            // The error texts must match in full, so nobody can tell from a message that a quick
            // scan was tried first.
            EXPECT_EQ(read.error(), full.error());
        }
    }
}

}  // namespace
