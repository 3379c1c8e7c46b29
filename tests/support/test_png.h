#pragma once
// PNG images made in memory for the tests of icons and decoding.

#include <cstdint>
#include <string>

namespace testing_support {

// A `width` x `height` PNG filled with one colour.
std::string SolidPng(int width, int height, std::uint8_t red, std::uint8_t green,
                     std::uint8_t blue);
// The signature and header of a PNG that claims `width` x `height`, with no pixels after it.
std::string PngHeaderOnly(std::uint32_t width, std::uint32_t height);

}  // namespace testing_support
