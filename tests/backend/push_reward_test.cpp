/*
 * Checks how the text of a push reward is read and how an amount is added to a stored integer. Two
 * tables of texts go through ParsePushReward: accepted rows compare the amount and the delay,
 * refused rows compare parts of the error text. The last test runs AddSaturating on a store of its
 * own for each row, so neither a sum nor a warning count carries over to the next one.
 */
#include "backend/push_reward.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/log.h"
#include "support/engine_fixture.h"

namespace {

using Halvane::Firebase::AddSaturating;
using Halvane::Firebase::ParsePushReward;

TEST(PushReward, ReadsTheAmountAndTheDelayAndIgnoresFurtherPieces) {
    struct Case {
        const char* value;
        int amount;
        float delay;
    };
    // The text is split at underscores: "3_2_extra_pieces" gives amount 3 and delay 2, and the
    // rest is dropped. Without an underscore the delay is 0. Spaces around a piece and a leading
    // plus are accepted.
    const Case cases[] = {
        {"100", 100, 0},       {"50_10", 50, 10},
        {"50_2.5", 50, 2.5f},  {"3_2_extra_pieces", 3, 2},
        {"3_2_", 3, 2},        {" 7 _ 1 ", 7, 1},
        {"+5_+0.5", 5, 0.5f},  {"0", 0, 0},
        {"12_0", 12, 0},       {"2147483647", INT_MAX, 0},
        {"1_86400", 1, 86400}, {"1_1e-3", 1, 0.001f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const auto reward = ParsePushReward("money", c.value);
        // An assertion, because the lines after it dereference the result; a refused row ends the
        // test here with its error printed.
        ASSERT_TRUE(reward) << reward.error();
        EXPECT_EQ(reward->amount, c.amount);
        EXPECT_FLOAT_EQ(reward->delay, c.delay);
    }
}

TEST(PushReward, RefusesWhatCannotBeAddedSoundlyAndSaysWhichPieceAndWhy) {
    struct Case {
        const char* value;
        const char* says;
    };
    // An underscore promises a delay, so "50_" is refused although "50" alone is accepted.
    // 2147483648 and 86401 each lie one past their limit.
    const Case cases[] = {
        {"", "the amount must be a whole number from 0 to 2147483647, not the text \"\""},
        {"abc", "the amount must be a whole number from 0 to 2147483647, not the text \"abc\""},
        {"_10", "the amount must be"},
        {"2147483648", "the amount must be a whole number from 0 to 2147483647, not 2147483648"},
        {"99999999999999999999", "the amount must be"},
        {"-1", "not -1"},
        {"1.5", "not 1.5"},
        {"5 5", "not the text \"5 5\""},
        {"0x10", "the amount must be"},
        {"50_", "the delay in seconds must be a number from 0 to 86400, not the text \"\""},
        {"50_abc", "the delay in seconds must be"},
        {"50_-1", "the delay in seconds must be a number from 0 to 86400, not -1"},
        {"50_nan", "not NaN"},
        {"50_NaN", "not NaN"},
        {"50_inf", "not infinity"},
        {"50_1e30", "not 1e+30"},
        {"50_1e999", "not infinity"},
        {"50_86401", "not 86401"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const auto reward = ParsePushReward("gems", c.value);
        ASSERT_FALSE(reward);
        // The key passed in must appear in the message, so a log line tells which entry was
        // refused.
        EXPECT_NE(reward.error().find("push data \"gems\": "), std::string::npos) << reward.error();
        EXPECT_NE(reward.error().find(c.says), std::string::npos) << reward.error();
    }
}

TEST(PushReward, AnIntegerPreferenceStaysWithin32BitsWhateverIsAdded) {
    struct Case {
        int before;
        int added;
        int after;
        bool warned;
    };
    // Reaching the limit exactly is no overflow: INT_MAX - 5 plus 5 fits without a warning, while
    // plus 6 is held at INT_MAX and warns. The lower end is held in the same way.
    const Case cases[] = {
        {0, 50, 50, false},
        {INT_MAX - 5, 5, INT_MAX, false},
        {INT_MAX - 5, 6, INT_MAX, true},
        {INT_MAX, INT_MAX, INT_MAX, true},
        {-20, 50, 30, false},
        {INT_MIN, -1, INT_MIN, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " + " + std::to_string(c.added));
        testing_support::EngineHarness run;
        auto& store = run.runtime().preferences();
        store.SetInt("Earning", c.before);
        EXPECT_EQ(AddSaturating(store, "Earning", c.added), c.after);
        EXPECT_EQ(store.GetInt("Earning"), c.after);
        EXPECT_EQ(run.log().Count(engine::LogLevel::Warning, "beyond what it holds"),
                  c.warned ? 1 : 0);
    }
}

}  // namespace
