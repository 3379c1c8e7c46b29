// Screenshots as PNG files: what is written reads back pixel for pixel, and bad input is
// refused with an error rather than written.

#include "render/png_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "render/renderer.h"
#include "support/temp_folder.h"

// The decoder is compiled here alone, file-local, so that it can't clash with any other copy.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {

// A gradient with a see-through corner, so that rows, columns and alpha all matter.
std::vector<std::uint8_t> Pattern(int width, int height) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            rgba.push_back(static_cast<std::uint8_t>(x * 255 / (width - 1)));
            rgba.push_back(static_cast<std::uint8_t>(y * 255 / (height - 1)));
            rgba.push_back(static_cast<std::uint8_t>((x * 7 + y * 13) & 0xFF));
            rgba.push_back(x < 3 && y < 3 ? 0 : 255);
        }
    }
    return rgba;
}

TEST(PngWriterTest, WrittenPixelsReadBackUnchanged) {
    testing_support::TempFolder folder;
    const std::filesystem::path file = folder.path() / "shot.png";
    const int width = 37, height = 21;  // odd sizes: rows are not padded
    const auto rgba = Pattern(width, height);
    ASSERT_TRUE(render::WritePng(file, width, height, rgba));

    int readWidth = 0, readHeight = 0, channels = 0;
    stbi_uc* read = stbi_load(file.string().c_str(), &readWidth, &readHeight, &channels, 4);
    ASSERT_NE(read, nullptr) << stbi_failure_reason();
    EXPECT_EQ(readWidth, width);
    EXPECT_EQ(readHeight, height);
    EXPECT_EQ(channels, 4);
    const std::vector<std::uint8_t> back(read, read + rgba.size());
    stbi_image_free(read);
    EXPECT_EQ(back, rgba);  // the first row written is the image's top row
}

TEST(PngWriterTest, EncodingInMemoryGivesAPngSignature) {
    const auto bytes = render::EncodePng(4, 4, Pattern(4, 4));
    ASSERT_GT(bytes.size(), 8u);
    const std::vector<std::uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8), signature);
}

TEST(PngWriterTest, BadInputIsRefusedWithAnError) {
    testing_support::TempFolder folder;
    struct Case {
        const char* name;
        std::filesystem::path file;
        int width, height;
        std::vector<std::uint8_t> rgba;
    };
    const Case cases[] = {
        {"too few bytes", folder.path() / "a.png", 4, 4, std::vector<std::uint8_t>(60)},
        {"too many bytes", folder.path() / "b.png", 4, 4, std::vector<std::uint8_t>(68)},
        {"no size", folder.path() / "c.png", 0, 4, {}},
        {"negative size", folder.path() / "d.png", -4, -4, std::vector<std::uint8_t>(64)},
        {"unwritable place", folder.path() / "missing" / "e.png", 4, 4, Pattern(4, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Status written = render::WritePng(c.file, c.width, c.height, c.rgba);
        EXPECT_FALSE(written);
        EXPECT_NE(written.error().find("PNG"), std::string::npos) << written.error();
        EXPECT_FALSE(std::filesystem::exists(c.file));
    }
}

}  // namespace
