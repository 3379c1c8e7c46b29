// A level's decoration table: what it reads, and every bad table refused whole with one line
// that names the file, the object and the field, so that the level plays on without decoration.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/json_table.h"
#include "content/level_decoration.h"
#include "support/edited_assets.h"
#include "support/engine_fixture.h"

namespace {

using content::ReadLevelDecorationTable;

constexpr const char* kFile = "decorations/level-3.json";

// Repeats one row count times, joined by commas: the row {} with a count of 2 gives {"objects":
// [{}, {}]}, and a count of 0 gives an empty list.
std::string Objects(const std::string& rows, std::size_t count = 1) {
    std::string list;
    // The parentheses matter: without them the conditional would take in the row as well, and each
    // entry after the first would be only a comma.
    for (std::size_t i = 0; i < count; ++i) list += (i ? ", " : "") + rows;
    return R"({"objects": [)" + list + "]}";
}

TEST(LevelDecorationTable, ReadsEachObjectAndTheAppearanceAndMakesRotationsOfUnitLength) {
    const auto table = ReadLevelDecorationTable(
        R"({"appearance": {"distance": 80, "perCheck": 500}, "objects": [
            {"templateName": "pine", "objectName": "Pine 1", "position": [-10.5, 0.2, 30],
             "rotation": [0, 0.6, 0, 0.6], "scale": [1.2, 1.1, 1.2]},
            {"templateName": "no such kind", "objectName": "Kept"}]})",
        kFile);
    ASSERT_TRUE(table) << table.error();
    EXPECT_TRUE(table->managed);
    EXPECT_EQ(table->distance, 80);
    EXPECT_EQ(table->perCheck, 500);
    ASSERT_EQ(table->objects.size(), 2u);
    const auto& pine = table->objects[0];
    EXPECT_EQ(pine.templateName, "pine");
    EXPECT_EQ(pine.objectName, "Pine 1");
    EXPECT_EQ(pine.position.x, -10.5f);
    EXPECT_EQ(pine.scale.y, 1.1f);
    // A length other than 1 is accepted and scaled away: (0, 0.6, 0, 0.6) has length sqrt(0.72),
    // about 0.8485, and 0.6 / 0.8485 is 0.7071, the square root of a half.
    EXPECT_NEAR(pine.rotation.y, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(pine.rotation.w, std::sqrt(0.5f), 1e-6f);
    // A name no template carries is the generator's to skip and report.
    EXPECT_EQ(table->objects[1].templateName, "no such kind");
    EXPECT_EQ(table->objects[1].scale.x, 1);
    // Without an appearance block the table still reads, but managed is false; an object with no
    // fields at all is accepted too.
    EXPECT_FALSE(ReadLevelDecorationTable(Objects("{}"), kFile)->managed);
}

TEST(LevelDecorationTable, ABadTableIsRefusedWholeWithALineNamingWhatIsWrong) {
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    // Places count from 0, both among the objects and within a list. 1e39 is proper JSON but past
    // the largest float, about 3.4e38, and is refused by the range. The last text is blanks alone,
    // one byte over the cap; that is not valid JSON either, so its message shows the length being
    // checked before the parsing.
    const Case cases[] = {
        {"a huge coordinate", Objects(R"({"position": [1e39, 0, 0]})"),
         R"(decorations/level-3.json: object 0: "position"[0] must be a number from -10000 to 10000)"},
        {"a zero scale", Objects(R"({"objectName": "Flat", "scale": [1, 0, 1]})"),
         R"(object 0 ("Flat"): "scale"[1] must be a number from 0.05 to 20, not 0)"},
        {"a negative scale", Objects(R"({"scale": [-1, 1, 1]})"), R"("scale"[0] must be)"},
        {"a scale of two numbers", Objects(R"({"scale": [1, 1]})"),
         R"("scale" must be a list of 3 numbers)"},
        {"a rotation of no length", Objects(R"({"rotation": [0, 0, 0, 0]})"),
         R"("rotation" must have a length)"},
        {"a rotation beyond -1 to 1", Objects(R"({"rotation": [0, 2, 0, 1]})"),
         R"("rotation"[1] must be a number from -1 to 1)"},
        {"a position in quotes", Objects(R"({"position": ["1", 0, 0]})"), R"("position"[0])"},
        {"NaN, which JSON has not", Objects(R"({"position": [NaN, 0, 0]})"),
         "decorations/level-3.json is not valid JSON"},
        {"more objects than the cap", Objects("{}", content::kMaxLevelObjects + 1),
         "\"objects\" must have at most 8000 entries, not 8001"},
        {"an appearance distance of 0", R"({"appearance": {"distance": 0}})",
         R"(appearance: "distance" must be a number from 1 to 1000)"},
        {"a check of a negative count", R"({"appearance": {"perCheck": -5}})",
         R"("perCheck" must be a whole number from 0 to 8000)"},
        {"ten million objects", std::string(content::table::kMaxTableBytes + 1, ' '),
         "longer than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto table = ReadLevelDecorationTable(c.text, kFile);
        ASSERT_FALSE(table);
        EXPECT_NE(table.error().find(c.says), std::string::npos) << table.error();
    }
}

TEST(LevelDecorationTable, AMissingOrRefusedFileLeavesTheLevelWithoutDecorationAndSaysSo) {
    testing_support::EngineHarness run;
    {
        // The third number of one object's scale becomes 0, under the 0.05 minimum, and that
        // single field is enough to empty the whole level.
        testing_support::EditedAssets assets("decorations/level-10.json",
                                             {{"/objects/3/scale", {1, 1, 0}}});
        // Levels count from 0 here and from 1 in file names and messages, so 9 reads
        // level-10.json. A refusal still gives a table that can be dereferenced, only with no
        // objects.
        EXPECT_TRUE(content::LoadLevelDecoration(9)->objects.empty());
        EXPECT_TRUE(run.log().Contains("level 10 has no generated decoration"));
        EXPECT_GE(content::LoadLevelDecoration(0)->objects.size(), 1u) << "the others stand";
        EXPECT_EQ(content::LoadLevelDecoration(0), content::LoadLevelDecoration(0))
            << "every level start of the run shares the one table read";
    }
    // A file that can't be read ends like a refused one, in an empty table and a line in the log.
    EXPECT_TRUE(content::LoadLevelDecoration(40)->objects.empty());
    EXPECT_TRUE(run.log().Contains("decorations/level-41.json can't be read"));
}

}  // namespace
