/*
 * Turns PNG or JPEG bytes into RGBA pixels and keeps pictures under prefixed sprite names.
 * DecodePicture touches no store; its result reaches one through Put, whose returned name is what
 * Find expects, while Remove takes the bare key.
 */
#include "engine/picture.h"

#include <climits>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wpedantic"
#if defined(__clang__)
#pragma GCC diagnostic ignored "-Wimplicit-int-conversion"
#pragma GCC diagnostic ignored "-Wshorten-64-to-32"
#endif
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

Result<Picture> DecodePicture(std::string_view bytes) {
    // stb takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.empty() || bytes.size() > INT_MAX) return Failure{"the image is empty or too large"};
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
        return Failure{"the data is not a PNG or JPEG image"};
    }
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
        return Failure{"the image is " + std::to_string(width) + " x " + std::to_string(height) +
                       " pixels, more than " + std::to_string(kMaxPictureSide) + " on a side"};
    }
    // The final 4 forces RGBA output; channels still receives the file's own count, so it must not
    // be used to size the buffer.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!pixels)
        return Failure{std::string("the image could not be decoded: ") + stbi_failure_reason()};
    Picture picture;
    picture.width = width;
    picture.height = height;
    // Widened before multiplying; the largest picture, 1024 x 1024, gives 4,194,304 bytes.
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    picture.rgba.assign(pixels, pixels + size);
    stbi_image_free(pixels);
    return picture;
}

std::string PictureStore::Put(const std::string& key, Picture picture) {
    // One counter serves all keys: putting "a", "b", then "a" again gives versions 1, 2 and 3.
    picture.version = nextVersion_++;
    std::string sprite = std::string(kPrefix) + key;
    pictures_[sprite] = std::move(picture);
    return sprite;
}

// The pointer refers into the map: a later Put under the same key changes what it shows, and
// Remove leaves it dangling.
const Picture* PictureStore::Find(std::string_view sprite) const {
    const auto found = pictures_.find(sprite);
    return found == pictures_.end() ? nullptr : &found->second;
}

void PictureStore::Remove(const std::string& key) {
    const auto found = pictures_.find(std::string(kPrefix) + key);
    if (found != pictures_.end()) pictures_.erase(found);
}

}  // namespace engine
