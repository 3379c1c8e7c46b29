/*
 * Checks the engine's random source by drawing from it and comparing the draws with the promised
 * bounds, spread and sequence. Each generator here gets a fixed seed, so checks that rely on
 * chance give the same outcome on each run until the generator itself changes. The early tests
 * cover bounds, including reversed, equal and extreme ones. The last two cover repeatability,
 * first between generators and then against pinned numbers.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace {

using engine::Random;

TEST(RandomTest, IntRangeExcludesMaxAndReachesEveryOtherValue) {
    struct Case {
        int min, max;   // as passed
        int low, high;  // the values that may come out
    };
    const Case cases[] = {
        {0, 3, 0, 2},
        {-2, 2, -2, 1},
        {3, 0, 0, 2},  // reversed bounds are swapped
        {5, 6, 5, 5},
    };
    Random random(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Range(" << c.min << ", " << c.max << ")");
        std::set<int> seen;
        // Four hundred draws over at most four values make a missed value practically impossible.
        for (int i = 0; i < 400; ++i) {
            const int value = random.Range(c.min, c.max);
            ASSERT_GE(value, c.low);
            ASSERT_LE(value, c.high);
            seen.insert(value);
        }
        // The bounds were checked above, so the count alone proves full coverage: for Range(-2, 2)
        // it must be 1 - (-2) + 1 = 4.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.high - c.low + 1));
    }
}

TEST(RandomTest, IntRangeOfEqualBoundsGivesThatBound) {
    Random random(1);
    // An exclusive maximum would leave nothing to draw here, so equal bounds are the exception
    // that returns the bound.
    for (const int bound : {INT_MIN, -1, 0, 42, INT_MAX})
        EXPECT_EQ(random.Range(bound, bound), bound);
}

TEST(RandomTest, IntRangeSpanningAllIntsStaysInside) {
    // The width of this range does not fit an int.
    Random random(3);
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        const int value = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(value, INT_MAX);
        negative = negative || value < 0;
        positive = positive || value > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, FloatRangeIncludesBothBounds) {
    struct Case {
        float min, max;
    };
    const Case cases[] = {{0.0f, 1.0f}, {-5.0f, 5.0f}, {2.0f, -2.0f}, {1.5f, 1.5f}};
    Random random(11);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Range(" << c.min << ", " << c.max << ")");
        const float low = std::min(c.min, c.max), high = std::max(c.min, c.max);
        for (int i = 0; i < 400; ++i) {
            const float value = random.Range(c.min, c.max);
            ASSERT_GE(value, low);
            ASSERT_LE(value, high);
        }
    }
    // Huge spans must not overflow past the bounds.
    const float big = 3.0e38f;
    // In float arithmetic big - (-big) is 6e38, above the float maximum of about 3.4e38, so a
    // width computed that way would be infinite.
    for (int i = 0; i < 100; ++i) {
        const float value = random.Range(-big, big);
        ASSERT_GE(value, -big);
        ASSERT_LE(value, big);
    }
}

TEST(RandomTest, ValueStaysInUnitIntervalAndSpreadsOverIt) {
    Random random(5);
    int low = 0, high = 0;
    for (int i = 0; i < 2000; ++i) {
        const float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        // The comparison adds 0 or 1, so the two counts sum to 2000, with about 1000 expected in
        // each.
        low += value < 0.5f;
        high += value >= 0.5f;
    }
    EXPECT_GT(low, 800);
    EXPECT_GT(high, 800);
}

// Mixes the three kinds of draw, so they must share one reproducible sequence. A double holds each
// int and float exactly, so results can be compared with plain equality.
std::vector<double> Draws(Random& random) {
    std::vector<double> draws;
    for (int i = 0; i < 50; ++i) {
        draws.push_back(random.Range(0, 1000));
        draws.push_back(random.Range(-1.0f, 1.0f));
        draws.push_back(random.Value());
    }
    return draws;
}

TEST(RandomTest, SameSeedGivesSameSequence) {
    Random first(1234), second(1234), other(4321);
    const auto expected = Draws(first);
    EXPECT_EQ(Draws(second), expected);
    EXPECT_NE(Draws(other), expected);

    // Reseeding starts the sequence over.
    other.Seed(1234);
    EXPECT_EQ(Draws(other), expected);
}

TEST(RandomTest, SequenceIsFixedForASeed) {
    // Pinned values: a change here means saved seeds no longer replay the same game.
    Random random(42);
    std::vector<int> draws;
    for (int i = 0; i < 5; ++i) draws.push_back(random.Range(0, 100));
    EXPECT_EQ(draws, (std::vector<int>{42, 67, 76, 14, 26}));
}

}  // namespace
