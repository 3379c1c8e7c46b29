/*
 * Checks, on real files in a temporary folder, how a size-capped record file reports trouble:
 * Append returns nothing while all is well and a message when it has to stop or refuse.
 */
#include "engine/record_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace {

using engine::RecordFile;

TEST(RecordFile, AppendsLinesUpToItsCapAndThenSaysOnceThatItStopped) {
    testing_support::TempFolder folder;
    const auto file = folder.path() / "made" / "records.jsonl";
    // Each of the first two lines is 8 bytes with its newline, so the first fits in 10 and the
    // second would make 16.
    RecordFile records(file, "tests", 10);
    EXPECT_FALSE(records.Append("{\"a\":1}\n")) << "its folder is made";
    const auto stopped = records.Append("{\"b\":2}\n");
    ASSERT_TRUE(stopped.has_value()) << "the line that would pass the cap";
    EXPECT_NE(stopped->find("tests: cannot write " + file.string()), std::string::npos);
    EXPECT_NE(stopped->find("10 bytes"), std::string::npos);
    // These 3 bytes would pass the cap too (8 + 3 = 11), yet no second message comes.
    EXPECT_FALSE(records.Append("{}\n")) << "said once";
    EXPECT_FALSE(records.writing());
    EXPECT_EQ(testing_support::ReadLines(file), (std::vector<std::string>{"{\"a\":1}"}));
}

TEST(RecordFile, NeverWritesThroughALinkAndTakesNothingWithoutAFile) {
    testing_support::TempFolder folder;
    const auto target = folder.path() / "elsewhere.txt";
    const auto link = folder.path() / "records.jsonl";
    // The target is never created, so its existence later would prove a write went through the
    // link.
    std::filesystem::create_symlink(target, link);
    RecordFile records(link, "tests", 1000);
    const auto refused = records.Append("{}\n");
    ASSERT_TRUE(refused.has_value());
    EXPECT_NE(refused->find("symbolic link"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(target));

    // An empty path is no failure: Append stays silent, and only writing() tells that nothing is
    // kept.
    RecordFile none({}, "tests", 1000);
    EXPECT_FALSE(none.Append("{}\n"));
    EXPECT_FALSE(none.writing());
}

}  // namespace
