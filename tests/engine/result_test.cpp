// The result of a fallible call: a value or a failure's text, never both and never neither, and a
// value read from a failure is refused rather than made up.

#include "engine/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

namespace {

engine::Result<std::string> Named(bool works) {
    if (!works) return engine::Failure{"no name"};
    return std::string("boar");
}

TEST(Result, HoldsAValueOrAFailureAndSaysWhich) {
    const auto named = Named(true), unnamed = Named(false);
    EXPECT_TRUE(named);
    EXPECT_EQ(*named, "boar") << "a text value is not taken for an error";
    EXPECT_EQ(named.error(), "");
    EXPECT_FALSE(unnamed);
    EXPECT_EQ(unnamed.error(), "no name");
    EXPECT_THROW((void)unnamed.value(), std::bad_variant_access);

    const engine::Status fine, failed = engine::Failure{"disk full"}, mute = engine::Failure{};
    EXPECT_TRUE(fine);
    EXPECT_EQ(fine.error(), "");
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.error(), "disk full");
    EXPECT_FALSE(mute) << "an empty reason still fails";
    EXPECT_EQ(mute.error(), "failed without saying why");
}

TEST(Result, CarriesValuesThatOnlyMove) {
    engine::Result<std::unique_ptr<int>> made = std::make_unique<int>(7);
    ASSERT_TRUE(made);
    const std::unique_ptr<int> taken = std::move(made).value();
    EXPECT_EQ(*taken, 7);
}

}  // namespace
