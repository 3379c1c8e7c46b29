/*
 * Checks that an analytics parameter turns into the backend's parameter type with its name and
 * value intact, both singly and as a whole list.
 */
#include "analytics/analytics_parameter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend_sdk.h"

namespace {

using Halvane::Analytics::AnalyticsParameter;

TEST(AnalyticsParameter, CarriesItsNameAndValueOverToTheBackendUnchanged) {
    struct Case {
        const char* label;
        AnalyticsParameter parameter;
        backend_sdk::Parameter expected;
    };
    // The 64-bit case uses 1 << 40, which is 1099511627776 and would be lost if the value passed
    // through a 32-bit int. The literal case makes sure a const char* is stored as text.
    const Case cases[] = {
        {"text", AnalyticsParameter("gun", std::string("Rifle")), {"gun", std::string("Rifle")}},
        {"text literal", AnalyticsParameter("gun", "Rifle"), {"gun", std::string("Rifle")}},
        {"64-bit",
         AnalyticsParameter("coins", std::int64_t{1} << 40),
         {"coins", std::int64_t{1} << 40}},
        {"32-bit stored as 64-bit", AnalyticsParameter("level", 7), {"level", std::int64_t{7}}},
        {"double", AnalyticsParameter("ratio", 0.25), {"ratio", 0.25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Copy-initialization compiles only while the conversion is implicit, so making it
        // explicit would break this line.
        const backend_sdk::Parameter converted = c.parameter;
        EXPECT_EQ(converted, c.expected);
        EXPECT_EQ(c.parameter.name(), c.expected.name);
    }
}

TEST(AnalyticsParameter, AListConvertsElementByElement) {
    const std::vector<AnalyticsParameter> list{{"a", "x"}, {"b", 2}, {"c", 1.5}};
    // The range constructor converts each element in turn, so one list can mix text, integer and
    // double values and keep its order.
    const std::vector<backend_sdk::Parameter> converted(list.begin(), list.end());
    ASSERT_EQ(converted.size(), 3u);
    EXPECT_EQ(converted[0], (backend_sdk::Parameter{"a", std::string("x")}));
    EXPECT_EQ(converted[1], (backend_sdk::Parameter{"b", std::int64_t{2}}));
    EXPECT_EQ(converted[2], (backend_sdk::Parameter{"c", 1.5}));
}

}  // namespace
