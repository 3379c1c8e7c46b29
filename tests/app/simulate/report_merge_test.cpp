// The report: its spreads over sessions, its JSON read back as written, and shards' reports
// merged into the report of the whole run; reports of other runs, or a session twice, refused.

#include <gtest/gtest.h>

#include "app/simulate/merge.h"
#include "app/simulate/report.h"
#include "app/simulate/session_plan.h"
#include "app/simulate/simulate_options.h"

namespace simulate {
namespace {

// The seed comes from the run's seed 1 and the index alone, so session 2 is the same whichever
// shard it is built for. Session 3 is the one that breaks a rule: its "violations" figure and its
// list of violations are set together, so the two agree.
SessionSummary Session(int index, double impressions) {
    SessionSummary s;
    s.index = index;
    s.seed = SessionSeed(1, index);
    s.country = "us";
    s.memory = "roomy";
    s.figures = {{"admob.interstitial.impressionsPerHour", impressions}, {"violations", 0}};
    if (index == 3) {
        s.figures["violations"] = 1;
        s.violations.push_back({"gap", 2, 12.5, "interstitial 4 at 12.5 s came ...", "hunt ..."});
    }
    return s;
}

// Whatever part of the run the indices cover, the report states 6 sessions, as a shard's report
// does. Impressions follow the index, 10 * (i + 1), so session 0 has 10 and session 3 has 40.
Report RunOf(const std::vector<int>& indices) {
    Report report;
    report.seed = 1;
    report.sessions = 6;
    report.hours = 0.5;
    Variant variant{"IntAdTimes=10,45", {{"IntAdTimes", "10,45"}}, {}};
    for (int i : indices) variant.sessions.push_back(Session(i, 10.0 * (i + 1)));
    report.variants.push_back(variant);
    return report;
}

TEST(SimulateReport, SpreadsArePercentilesOverSessions) {
    // The six values are 10, 20 ... 60, so the mean is 210 / 6 = 35. The percentiles are values
    // some session really had, with nothing interpolated: p50 is the third of six, 30, and not 35,
    // while p5 and p95 fall on the first and the last.
    const auto spreads = Spreads(RunOf({0, 1, 2, 3, 4, 5}).variants[0]);
    const Spread& s = spreads.at("admob.interstitial.impressionsPerHour");
    EXPECT_EQ(s.sessions, 6);
    EXPECT_DOUBLE_EQ(s.mean, 35);
    EXPECT_DOUBLE_EQ(s.min, 10);
    EXPECT_DOUBLE_EQ(s.p5, 10);
    EXPECT_DOUBLE_EQ(s.p50, 30);
    EXPECT_DOUBLE_EQ(s.p95, 60);
    EXPECT_DOUBLE_EQ(s.max, 60);
}

TEST(SimulateReport, TheJsonReadsBackAsWritten) {
    const Report report = RunOf({0, 1, 2, 3, 4, 5});
    const std::string text = ReportJson(report);
    const auto read = ParseReport(text, "r.json");
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, report);
    // Writing the parsed report again must give the same bytes, since reports are compared as text
    // elsewhere.
    EXPECT_EQ(ReportJson(*read), text);
}

TEST(SimulateReport, ShardsMergeIntoTheWholeRun) {
    std::vector<Report> shards;
    // Shards are numbered from 1, as in "1/3", not from 0.
    for (int shard = 1; shard <= 3; ++shard) shards.push_back(RunOf(ShardSessions(6, shard, 3)));
    // In any order of the shards.
    std::swap(shards[0], shards[2]);
    const auto merged = MergeReports(shards);
    ASSERT_TRUE(merged) << merged.error();
    // Comparing the text also checks that the merge puts the sessions back in order of their
    // index.
    EXPECT_EQ(ReportJson(*merged), ReportJson(RunOf({0, 1, 2, 3, 4, 5})));
}

TEST(SimulateReport, MergingRefusesReportsOfAnotherRunAndSessionsTwice) {
    // Session 1 does not clash with the session 0 it is merged with, so the seed is the one thing
    // that can be refused.
    Report other = RunOf({1});
    other.seed = 2;
    Report variantRenamed = RunOf({1});
    variantRenamed.variants[0].name = "base";
    Report outside = RunOf({1});
    // A run of 6 sessions has the indices 0 to 5, so 6 is the first one outside.
    outside.variants[0].sessions[0].index = 6;
    // Each case breaks one rule: another seed, another variant, session 1 in both reports, an
    // index out of range, and no report at all.
    const std::vector<std::vector<Report>> cases = {{RunOf({0}), other},
                                                    {RunOf({0}), variantRenamed},
                                                    {RunOf({0, 1}), RunOf({1})},
                                                    {outside},
                                                    {}};
    for (const auto& reports : cases) EXPECT_FALSE(MergeReports(reports));
}

TEST(SimulateReport, ABrokenReportIsRefusedInOneLine) {
    const std::string good = ReportJson(RunOf({0}));
    const std::string cases[] = {
        "",
        "[]",
        "{\"report\": \"hunt simulate\", \"version\": 2}",
        "{\"report\": \"hunt simulate\", \"version\": \"1\", \"sessions\": 1}",
        "{\"report\": 7, \"version\": 1}",
        good.substr(0, good.size() / 2),
        [&] {
            std::string text = good;
            // The 10 characters replaced are "index": 0 with its quotes and its one space. If the
            // writer spaced its JSON otherwise, find would give npos and replace would throw.
            text.replace(text.find("\"index\": 0"), 10, "\"index\": \"0\"");
            return text;
        }(),
    };
    for (const auto& text : cases) {
        const auto read = ParseReport(text, "r.json");
        ASSERT_FALSE(read) << text;
        EXPECT_EQ(read.error().find('\n'), std::string::npos);
    }
}

TEST(SimulateReport, TheTableHasAColumnPerVariantAndTheViolations) {
    // Impressions are 10 and 40, hence the cell "10 (10 - 40)" below: of two sessions the median
    // is the lower one.
    Report report = RunOf({0, 3});
    // The copy brings session 3's violation along, which is why the table counts 2 violations from
    // one faulty session.
    Variant second = report.variants[0];
    second.name = "IntAdTimes=30,90";
    report.variants.push_back(second);
    const std::string table = ReportTable(report);
    EXPECT_NE(table.find("IntAdTimes=10,45"), std::string::npos);
    EXPECT_NE(table.find("IntAdTimes=30,90"), std::string::npos);
    EXPECT_NE(table.find("10 (10 - 40)"), std::string::npos) << table;
    EXPECT_NE(table.find("violation [gap] IntAdTimes=10,45, session 3, seed"), std::string::npos);
    EXPECT_NE(table.find("2 violations: 2 gap"), std::string::npos) << table;
}

}  // namespace
}  // namespace simulate
