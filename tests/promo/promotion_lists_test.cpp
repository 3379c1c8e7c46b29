// Reading the two promotion lists from hostile text.

#include <gtest/gtest.h>

#include <string>

#include "promo/app_list_fields.h"
#include "promo/cross_promo_descriptor.h"
#include "promo/more_apps_descriptor.h"

namespace {

using Quorvex::SelfCrossPromo::ParseDescriptor;

// Feeds the two promotion list parsers malformed or oversized text and checks what is refused
// whole, what is dropped and what is trimmed. ParseDescriptor filters its elements, while
// ParseMoreApps keeps them by position. Apps supplies lists of a chosen length with distinct ids,
// so that Apps(2) yields objects with the ids a.b0 and a.b1, joined by a comma.
std::string Apps(int count) {
    std::string apps;
    for (int i = 0; i < count; ++i)
        apps += std::string(i ? "," : "") + "{\"Id\": \"a.b" + std::to_string(i) + "\"}";
    return apps;
}

TEST(PromotionListsTest, WholeDescriptorsThatAreRefused) {
    const struct {
        const char* name;
        std::string text;
        const char* errorPart;
    } cases[] = {
        {"not JSON", "<html>", ""},
        {"truncated", "{\"Version\": 1, \"AppsAndroid\": [", ""},
        {"an array", "[]", "not a JSON object"},
        {"version text", "{\"Version\": \"3\", \"AppsAndroid\": []}", "Version"},
        {"version past 32 bits", "{\"Version\": 2147483648, \"AppsAndroid\": []}", "Version"},
        {"apps absent", "{\"Version\": 1}", "\"AppsAndroid\" is not an array"},
        {"too many apps", "{\"AppsAndroid\": [" + Apps(101) + "]}", "more than 100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = ParseDescriptor(c.text, "com.halvane.hunt");
        ASSERT_FALSE(parsed);
        // An empty errorPart is found in any string, so the first two cases require a refusal but
        // leave its wording open.
        EXPECT_NE(parsed.error().find(c.errorPart), std::string::npos) << parsed.error();
    }
    // Exactly 100 apps still pass, where 101 were refused above; the text also shows that Version
    // may be absent.
    EXPECT_TRUE(ParseDescriptor("{\"AppsAndroid\": [" + Apps(100) + "]}", "x"));
}

TEST(PromotionListsTest, HostileAppsAreLeftOutOrCleaned) {
    const auto parsed = ParseDescriptor(
        R"({"AppsAndroid": [
            {"Id": "../../etc/passwd"}, {"Id": "a/b"}, {"Id": "a\u0000b"}, {"Id": 5}, {},
            {"Id": "good.app", "title": "Bell\u0007 )" +
            std::string(100, 'x') + R"(",
             "utm": "&ref=a b", "showPlayImg": "true", "icon": 7}]})",
        "com.halvane.hunt");
    ASSERT_TRUE(parsed) << parsed.error();
    // AppsCount counts the elements as received, six here, while Items holds the one whose Id was
    // accepted.
    EXPECT_EQ(parsed->descriptor.AppsCount, 6);
    ASSERT_EQ(parsed->descriptor.Items.size(), 1u);
    const auto& app = parsed->descriptor.Items[0];
    EXPECT_EQ(*app.Id, "good.app");
    EXPECT_EQ(app.AppTitle->size(), Quorvex::Promo::kMaxTitleBytes);
    EXPECT_EQ(app.AppTitle->substr(0, 6), "Bell x");
    EXPECT_FALSE(app.utm) << "a link suffix with a space";
    EXPECT_FALSE(app.useGetPlayImg) << "only a JSON boolean";
    EXPECT_FALSE(app.IconUrl) << "only text";
}

TEST(PromotionListsTest, TitlesAreCutOnACharacterBoundary) {
    const std::string title = std::string(79, 'x') + "\xC3\xA9";  // the last character is two bytes
    // The title is 81 bytes long. A cut after byte 80 would leave half of the last character, so
    // that character goes entirely and 79 bytes remain.
    const auto parsed =
        ParseDescriptor("{\"AppsAndroid\": [{\"Id\": \"a.b\", \"title\": \"" + title + "\"}]}", "");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed->descriptor.Items[0].AppTitle, std::string(79, 'x'));
}

TEST(PromotionListsTest, TheMoreAppsListKeepsEveryElement) {
    const auto parsed = Quorvex::MoreAppsPage::ParseMoreApps(
        R"({"Version": 2, "AppsList-Android": [{"AppTitle": "A", "Id": "x/y"}, 3, {"IconUrl": "https://i.example/1.png"}]})");
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->AppsCount, 3);
    ASSERT_EQ(parsed->Items.size(), 3u);
    EXPECT_EQ(*parsed->Items[0].AppTitle, "A");
    // The bare number 3 still takes up slot 1 as an item without fields, which keeps the third
    // element at index 2.
    EXPECT_FALSE(parsed->Items[1].Id);
    EXPECT_EQ(*parsed->Items[2].IconUrl, "https://i.example/1.png");
    EXPECT_FALSE(Quorvex::MoreAppsPage::ParseMoreApps(R"({"AppsList-iOS": []})"));
}

}  // namespace
