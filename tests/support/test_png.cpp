/*
 * Builds PNG data in memory: a complete one-colour image written by the stb encoder, and a
 * hand-assembled start of a file that stops after its header. The stb implementation is compiled
 * into this file as static functions.
 */
#include "support/test_png.h"

#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace testing_support {

std::string SolidPng(int width, int height, std::uint8_t red, std::uint8_t green,
                     std::uint8_t blue) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), {red, green, blue, 255});
    std::string png;
    // The encoder hands its output to the callback, which appends it to `png`. Rows are packed
    // without padding, so the stride is width * 4 bytes.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       static_cast<std::size_t>(size));
        },
        &png, width, height, 4, pixels.data(), width * 4);
    return png;
}

std::string PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    // Most significant byte first, as PNG stores numbers: 640 becomes 00 00 02 80.
    const auto big = [&](std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            png += static_cast<char>((value >> shift) & 0xff);
    };
    // The length of the header's data: 4 + 4 + 5 bytes.
    big(13);
    png += "IHDR";
    big(width);
    big(height);
    // The explicit length keeps the zero bytes, at which a plain literal would end.
    png += std::string("\x08\x06\x00\x00\x00", 5);
    big(0);  // a wrong checksum: the size is read before it would matter
    return png;
}

}  // namespace testing_support
