/*
 * Checks which addresses an application opens and how it identifies its device. A table is read
 * straight through IsOpenableAddress, then one accepted and one refused address go through OpenUrl
 * with an opener that just records, so the test launches nothing.
 */
#include "engine/application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"

namespace {

TEST(Application, OpensOnlyWebAndStoreAddressesFromData) {
    struct Case {
        const char* address;
        bool opens;
    };
    for (const Case c :
         {Case{"https://example.org/privacy", true}, Case{"HTTP://example.org", true},
          Case{"market://details?id=com.halvane.hunt", true},
          Case{"mailto:support@example.org", false}, Case{"file:///etc/passwd", false},
          Case{"javascript:alert(1)", false}, Case{"intent://x#Intent;end", false},
          Case{"no scheme at all", false}, Case{"", false}}) {
        EXPECT_EQ(engine::IsOpenableAddress(c.address), c.opens) << c.address;
    }

    engine::LogCapture log;
    engine::Application app({});
    std::vector<std::string> opened;
    app.SetUrlOpener([&](const std::string& address) { opened.push_back(address); });
    EXPECT_TRUE(app.OpenUrl("https://example.org"));
    EXPECT_FALSE(app.OpenUrl("file:///etc/passwd"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org"});
    // A refusal has to leave exactly one error that quotes the address, besides returning false
    // and not reaching the opener.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "file:///etc/passwd"), 1);
}

// Two applications built from empty info must agree on 32 lowercase hexadecimal digits; an
// identifier given in the info is kept as it stands, even one of five characters.
TEST(Application, AMissingDeviceIdentifierIsMadeStableFromTheMachine) {
    engine::Application first({}), second({});
    const std::string& id = first.deviceId();
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(id, second.deviceId());
    engine::ApplicationInfo given;
    given.deviceId = "fixed";
    EXPECT_EQ(engine::Application(given).deviceId(), "fixed");
}

}  // namespace
