/*
 * Checks that image bytes decode to RGBA pixels or give an error, and that stored pictures are
 * found again by their sprite names.
 */
#include "engine/picture.h"

#include <gtest/gtest.h>

#include "support/test_png.h"

namespace {

TEST(PictureTest, APngBecomesRgbaPixelsTopRowFirst) {
    const auto picture = engine::DecodePicture(testing_support::SolidPng(3, 2, 10, 20, 30));
    ASSERT_TRUE(picture) << picture.error();
    EXPECT_EQ(picture->width, 3);
    EXPECT_EQ(picture->height, 2);
    ASSERT_EQ(picture->rgba.size(), 3u * 2u * 4u);
    EXPECT_EQ(picture->rgba[0], 10);
    // Byte 3 is the alpha of the top left pixel, which is opaque.
    EXPECT_EQ(picture->rgba[3], 255);
}

// The limit is 1024 a side, so 1025 is the smallest height refused. An empty errorPart is found in
// every string, so those rows require only that decoding fails.
TEST(PictureTest, RefusesWhatIsNoImageOrIsTooLarge) {
    const struct {
        const char* name;
        std::string bytes;
        const char* errorPart;
    } cases[] = {
        {"empty", "", "empty"},
        {"text", "{\"Version\": 1}", "not a PNG or JPEG"},
        {"too wide", testing_support::PngHeaderOnly(4096, 16), "more than 1024"},
        {"too tall", testing_support::PngHeaderOnly(16, 1025), "more than 1024"},
        {"huge", testing_support::PngHeaderOnly(0x7fffffff, 0x7fffffff), ""},
        {"truncated", testing_support::SolidPng(8, 8, 1, 2, 3).substr(0, 40), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto picture = engine::DecodePicture(c.bytes);
        ASSERT_FALSE(picture);
        EXPECT_NE(picture.error().find(c.errorPart), std::string::npos) << picture.error();
    }
}

// Put and Remove take the plain name, while Find takes the prefixed one that Put returns. The
// version changes even when the same picture is put again.
TEST(PictureStoreTest, APutPictureIsFoundByItsSpriteNameAndAReplacementHasANewVersion) {
    engine::PictureStore store;
    engine::Picture first;
    first.width = 1;
    const std::string sprite = store.Put("icon_0", first);
    EXPECT_EQ(sprite, "picture:icon_0");
    ASSERT_NE(store.Find(sprite), nullptr);
    // The number is copied out before the second Put, so the comparison doesn't rely on a pointer
    // to the replaced entry.
    const auto version = store.Find(sprite)->version;
    store.Put("icon_0", first);
    EXPECT_NE(store.Find(sprite)->version, version);
    EXPECT_EQ(store.Find("icon_0"), nullptr) << "only sprite names the store gave out";
    store.Remove("icon_0");
    EXPECT_EQ(store.Find(sprite), nullptr);
}

}  // namespace
