/*
 * Turns RGBA pixels into PNG bytes in memory, an empty result meaning failure, and opens the
 * output file only once encoding has succeeded, so bad input leaves an existing file untouched.
 */
#include "render/png_writer.h"

#include <stb/stb_image_write.h>

#include <fstream>
#include <limits>
#include <string>

#include "render/renderer.h"

namespace render {

namespace {

// Adds to the vector EncodePng passes as `context`, so output handed over in several calls stays
// in order.
void Append(void* context, void* data, int size) {
    auto& bytes = *static_cast<std::vector<std::uint8_t>*>(context);
    const auto* begin = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), begin, begin + size);
}

}  // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
    // The encoder takes the row length as an int.
    if (width <= 0 || height <= 0 || width > std::numeric_limits<int>::max() / 4) return {};
    // Widened before multiplying: 30000 x 20000 pixels take 2,400,000,000 bytes, more than a
    // 32-bit int holds.
    if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return {};
    }
    std::vector<std::uint8_t> bytes;
    if (!stbi_write_png_to_func(Append, &bytes, width, height, 4, rgba.data(), width * 4)) {
        return {};
    }
    return bytes;
}

engine::Status WritePng(const std::filesystem::path& file, int width, int height,
                        const std::vector<std::uint8_t>& rgba) {
    const std::vector<std::uint8_t> bytes = EncodePng(width, height, rgba);
    if (bytes.empty()) {
        return engine::Failure{"Couldn't encode a " + std::to_string(width) + "x" +
                               std::to_string(height) + " PNG from " + std::to_string(rgba.size()) +
                               " bytes of pixels"};
    }
    // Through a stream rather than the encoder's own file writing, so that any path works and
    // a failed write is noticed.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a late write error is in the stream's state
    // before the check, as a failed opening already is.
    out.close();
    if (!out) return engine::Failure{"Couldn't write the PNG file '" + file.string() + "'"};
    return {};
}

}  // namespace render
